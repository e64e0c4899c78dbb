#pragma once
// One loosely typed message argument. Handlers read arguments by position with MsgArg<T>(args, i);
// reading a position the sender did not fill, or as another type, throws MsgArgError.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

class MsgArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An enumeration value, remembered with its type so a handler cannot read it as another kind.
struct MsgEnum {
    const std::type_info* type;
    int64_t value;
};

// A reference to a game object (FloorInfo, TipInfo, a scene node, a FactoryView ...).
struct MsgObject {
    const std::type_info* type;
    void* pointer;
};

class MsgValue {
public:
    using Storage = std::variant<int32_t, int64_t, float, double, bool, std::string, MsgEnum, glm::vec2,
                                 glm::vec3, MsgObject>;

    MsgValue(int32_t v) : m_value(v) {}
    MsgValue(int64_t v) : m_value(v) {}
    MsgValue(float v) : m_value(v) {}
    MsgValue(double v) : m_value(v) {}
    MsgValue(bool v) : m_value(v) {}
    MsgValue(std::string v) : m_value(std::move(v)) {}
    MsgValue(const char* v) : m_value(std::string(v)) {}
    MsgValue(glm::vec2 v) : m_value(v) {}
    MsgValue(glm::vec3 v) : m_value(v) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    MsgValue(E v) : m_value(MsgEnum{&typeid(E), static_cast<int64_t>(v)}) {}
    template <class T, std::enable_if_t<std::is_class_v<T>, int> = 0>
    MsgValue(T* v) : m_value(MsgObject{&typeid(T), v}) {}

    const Storage& Raw() const { return m_value; }

    template <class T> T As() const {
        if constexpr (std::is_enum_v<T>) {
            const auto* e = std::get_if<MsgEnum>(&m_value);
            if (!e || *e->type != typeid(T))
                throw MsgArgError("message argument is not the expected enumeration");
            return static_cast<T>(e->value);
        } else if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
            const auto* o = std::get_if<MsgObject>(&m_value);
            if (!o || *o->type != typeid(Pointee))
                throw MsgArgError("message argument is not the expected object reference");
            return static_cast<T>(o->pointer);
        } else {
            const auto* v = std::get_if<T>(&m_value);
            if (!v)
                throw MsgArgError("message argument has another type");
            return *v;
        }
    }

private:
    Storage m_value;
};

using MsgArgs = std::span<const MsgValue>;

// The argument at `index` as T; throws MsgArgError when absent or of another type.
template <class T> T MsgArg(MsgArgs args, size_t index) {
    if (index >= args.size())
        throw MsgArgError("message argument " + std::to_string(index) + " was not sent");
    return args[index].As<T>();
}

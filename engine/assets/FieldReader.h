#pragma once
// Reads a component's template fields with the checks every binding needs: a present value of the
// wrong kind is an error naming the field (the first one found is kept and fails the template), an
// absent field leaves the target untouched, and fields nobody asked for are warned about once each
// when the reader finishes, so a misspelt field is noticed instead of silently doing nothing.
//
//   FieldReader f(fields);
//   float alpha = 1.0f;
//   if (f.Read("alpha", alpha, 0.0f, 1.0f)) group.SetAlpha(alpha);
//   return f.Finish();
//
// Enumerations are read by name, case-insensitively ("MiddleCenter", "middlecenter").

#include "engine/assets/ComponentRegistry.h"

#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Where the fields being read come from ("Prefab/Tree.json: Tree/Trunk: component 'Image'"), for
// the warnings. The template store sets it around each factory call; it nests.
class FieldPlace {
public:
    explicit FieldPlace(std::string place);
    // The place as pieces written one after another, joined only when a warning asks for it: a
    // forest builds thousands of components and warns about none. The pieces must outlive the scope.
    explicit FieldPlace(std::initializer_list<std::string_view> pieces);
    ~FieldPlace();
    FieldPlace(const FieldPlace&) = delete;
    FieldPlace& operator=(const FieldPlace&) = delete;
    static const std::string& Current();

private:
    static constexpr size_t MAX_PIECES = 8;
    std::string m_owned;
    std::string_view m_pieces[MAX_PIECES];
    size_t m_count = 0;
    const FieldPlace* m_previous;
};

class FieldReader {
public:
    template <class E> using Names = std::initializer_list<std::pair<std::string_view, E>>;

    // `fields` must be an object; "type" (the component's name) is never an unknown field.
    explicit FieldReader(const nlohmann::json& fields);

    bool Has(std::string_view key) const;
    // The raw value, marked as used; null when absent.
    const nlohmann::json* Get(std::string_view key);

    // Each returns true when the field is present and valid (the target then holds it).
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out);
    bool Read(std::string_view key, int& out, int min, int max);
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, float& out, float min, float max);
    bool Read(std::string_view key, std::string& out);
    bool Read(std::string_view key, glm::vec2& out);
    bool Read(std::string_view key, glm::vec3& out);
    bool Read(std::string_view key, glm::vec4& out);
    // A 2-vector, or one number for both parts.
    bool ReadVec2OrNumber(std::string_view key, glm::vec2& out);
    // [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB" / "#RRGGBBAA".
    bool ReadColor(std::string_view key, glm::vec4& out);
    template <class E> bool ReadEnum(std::string_view key, E& out, Names<E> names);

    // Records an error about a field (only the first error is kept).
    void Fail(std::string_view key, std::string_view what);
    // Records an error already worded in full: a nested reader's message that names its own place.
    void FailWith(std::string text) {
        if (m_error.empty())
            m_error = std::move(text);
    }
    bool Failed() const { return !m_error.empty(); }
    // Every field was asked for: Finish will warn about none.
    bool AllRead() const { return m_fields.is_object() && m_used.size() == m_fields.size(); }
    const std::string& Error() const { return m_error; }

    // Work to do once the whole template tree stands (looking up a child by path); its error text
    // fails the template like a field error.
    void Link(std::function<std::string()> link) { m_link = std::move(link); }

    // Warns about the fields nobody read and returns the first error, or "".
    std::string Finish();
    // Finish, as a factory result for `component`.
    ComponentResult Result(Component* component);

private:
    bool Number(std::string_view key, const nlohmann::json*& value);
    bool Vector(std::string_view key, float* out, size_t count);
    bool EnumName(std::string_view key, const nlohmann::json* value, std::string& name);
    static bool SameName(std::string_view a, std::string_view b);

    const nlohmann::json& m_fields;
    // The fields' own keys that were read, by address: a handful per component, so a plain list.
    std::vector<const std::string*> m_used;
    std::string m_error;
    std::function<std::string()> m_link;
};

template <class E> bool FieldReader::ReadEnum(std::string_view key, E& out, Names<E> names) {
    const nlohmann::json* value = Get(key);
    std::string name;
    if (!EnumName(key, value, name))
        return false;
    for (const auto& [candidate, e] : names)
        if (SameName(candidate, name)) {
            out = e;
            return true;
        }
    std::string list;
    for (const auto& entry : names)
        list += (list.empty() ? "" : ", ") + std::string(entry.first);
    Fail(key, "must be one of " + list + " (not '" + name + "')");
    return false;
}

// Registers `T` under `name`: the factory adds it to the node and hands the fields to
// `read(T&, FieldReader&)`.
template <class T, class ReadFn>
void RegisterWithFields(ComponentRegistry& registry, std::string name, ReadFn read) {
    registry.Register(std::move(name), [read](Node& node, const nlohmann::json& fields) {
        T* component = node.AddComponent<T>();
        FieldReader reader(fields);
        read(*component, reader);
        return reader.Result(component);
    });
}

} // namespace engine

#pragma once
// Reuses the scene objects that come and go all the time (trees, grass, products, coins, effects).
// Objects are keyed by their instance name, the template name followed by "(Clone)": that name is
// how a returned object finds its list, so it must not be renamed while in use. Each template is
// loaded once. A template that cannot be loaded or built yields null (its error is logged) and
// leaves nothing in the scene; callers must handle null.

#include "core/Singleton.h"
#include "engine/assets/Template.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"

#include <charconv>
#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

class ObjectPool : public Singleton<ObjectPool> {
public:
    static constexpr std::string_view CLONE_SUFFIX = "(Clone)";
    static constexpr const char* POOL_NODE_NAME = "Pool";

    // Creates the "Pool" node that parks returned objects (kept if it exists already).
    void Init();
    void Clear() { allPoolDic.clear(); }
    // Drops the loaded templates and the parked objects: the next Get reads the assets folder
    // again (another assets copy, or a scene whose parked objects are gone).
    void ForgetTemplates() {
        GODic.clear();
        poolDic.clear();
        m_parked.clear();
        allPoolDic.clear();
        m_variants.clear();
    }

    // An active instance of `name` from folder `path` under `parent`: a parked one when there is one,
    // else a new one from the template. With isResetPos its local position and angles are zero.
    engine::Node* GetGO(std::string_view path, std::string_view name, engine::Node* parent, bool isResetPos);
    // The same built with only `variant` of the template's alternatives (a tree in one world's
    // look). Such objects keep the instance name but are parked apart, one list per variant, so an
    // object is handed out again only for its own variant.
    engine::Node* GetVariant(std::string_view path, std::string_view name, std::string_view variant,
                             engine::Node* parent, bool isResetPos);
    // Destroys the parked objects of template `name` built for a variant other than `keep`: a
    // forest grown again in another look leaves the old look's trees with no use.
    void DestroyOtherVariants(std::string_view name, std::string_view keep);

    // The same, with the name given as text, an enumeration value or a number.
    template <class N>
    engine::Node* Get(std::string_view path, const N& name, engine::Node* parent, bool isResetPos) {
        return GetGO(path, NameText(name), parent, isResetPos);
    }
    template <class N> engine::Node* Get(std::string_view path, const N& name, bool isResetPos) {
        return GetGO(path, NameText(name), GetTrans(), isResetPos);
    }
    template <class N> engine::Node* Get(const N& name, engine::Node* parent, bool isResetPos) {
        return GetGO({}, NameText(name), parent, isResetPos);
    }
    template <class N> engine::Node* Get(const N& name, bool isResetPos) {
        return GetGO({}, NameText(name), GetTrans(), isResetPos);
    }

    // Parks `o` inactive in the list of its name, under the pool node when isResetParent (its local
    // layout kept). An object already parked is not added twice.
    void Recycle(engine::Node* o, bool isResetParent = true);

    engine::Node* PoolTrans() { return GetTrans(); }
    engine::Node* GetTrans();

    // A component of kind T on a pooled object (under the pool node). When the object has none it
    // goes straight back to the pool and the result is null.
    template <class T> T* GetObj(std::string_view path, std::string_view name);
    template <class T> void RecycleObj(T* t) {
        if (t)
            Recycle(t->GetNode(), true);
    }

    // Parked objects waiting under an instance name (live ones only), of one variant when given.
    size_t PooledCount(std::string_view instanceName, std::string_view variant = {}) const;
    bool HasTemplate(std::string_view name) const { return GODic.contains(std::string(name)); }

    template <class N> static std::string NameText(const N& name);

private:
    struct Parked {
        const engine::Node* key;
        engine::NodeRef ref;
    };
    // Oldest first. A vector read from `head` rather than a deque, whose blocks come and go as
    // objects are parked and taken: once grown, parking and taking allocate nothing.
    struct ParkedQueue {
        std::vector<Parked> items;
        size_t head = 0;
        bool empty() const { return head == items.size(); }
        void push_back(Parked parked) {
            if (head > 0 && head * 2 >= items.size()) { // the taken front is dropped in place
                items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
            items.push_back(std::move(parked));
        }
        Parked pop_front() {
            Parked first = std::move(items[head]);
            if (++head == items.size()) {
                items.clear();
                head = 0;
            }
            return first;
        }
        auto begin() const { return items.begin() + static_cast<std::ptrdiff_t>(head); }
        auto end() const { return items.end(); }
    };

    struct Variant {
        engine::NodeRef ref;
        std::string name;
    };
    engine::Node* Take(std::string_view path, std::string_view name, std::string_view variant,
                       engine::Node* parent, bool isResetPos);
    engine::Node* TakeParked(const std::string& key);
    engine::Node* MakeNew(std::string_view path, const std::string& name, std::string_view variant,
                          engine::Node* parent);
    // The list an object parks in: its instance name, followed by its variant when it has one.
    static void ListKey(std::string& key, std::string_view instanceName, std::string_view variant);
    std::string_view VariantOf(const engine::Node* node) const;
    bool IsParked(const engine::Node* node) const;
    void ForgetParked(const Parked& entry);
    static void LogMissingComponent(std::string_view name, std::string_view type);

    // list key (see ListKey) -> parked objects, oldest first
    std::map<std::string, ParkedQueue, std::less<>> poolDic;
    // template name -> the template, loaded once
    std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> GODic;
    // list key -> every object made for it (emptied only by Clear)
    std::map<std::string, std::vector<engine::NodeRef>, std::less<>> allPoolDic;
    // the objects parked now; an entry whose reference died belongs to a destroyed node
    std::unordered_map<const engine::Node*, engine::NodeRef> m_parked;
    // the variant of every object built for one; an entry whose reference died is stale
    std::unordered_map<const engine::Node*, Variant> m_variants;
    engine::NodeRef poolTrans;
    std::string m_instanceName, m_key;
};

template <class N> std::string ObjectPool::NameText(const N& name) {
    if constexpr (std::convertible_to<const N&, std::string_view>) {
        return std::string(std::string_view(name));
    } else if constexpr (std::is_enum_v<N> && requires { EnumName(name); }) {
        return std::string(EnumName(name));
    } else if constexpr (std::is_enum_v<N>) {
        return NameText(static_cast<std::underlying_type_t<N>>(name));
    } else {
        static_assert(std::is_integral_v<N>, "a template name is text, an enumeration value or a number");
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, name);
        return std::string(buffer, result.ptr);
    }
}

template <class T> T* ObjectPool::GetObj(std::string_view path, std::string_view name) {
    engine::Node* node = GetGO(path, name, GetTrans(), false);
    if (!node)
        return nullptr;
    if (T* component = node->GetComponent<T>())
        return component;
    LogMissingComponent(name, engine::TypeName<T>());
    Recycle(node, true);
    return nullptr;
}

#include "core/ObjectPool.h"

#include "core/LocalAssetMgr.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Log.h"

using engine::Log;
using engine::Node;

void ObjectPool::Init() {
    GetTrans();
}

Node* ObjectPool::GetTrans() {
    // Made again if the scene it lived in is gone (a fresh scene in tests, a scene switch).
    if (!poolTrans)
        poolTrans = Node::Create(POOL_NODE_NAME)->Ref();
    return poolTrans.Get();
}

Node* ObjectPool::GetGO(std::string_view path, std::string_view name, Node* parent, bool isResetPos) {
    return Take(path, name, {}, parent, isResetPos);
}

Node* ObjectPool::GetVariant(std::string_view path, std::string_view name, std::string_view variant,
                             Node* parent, bool isResetPos) {
    return Take(path, name, variant, parent, isResetPos);
}

void ObjectPool::ListKey(std::string& key, std::string_view instanceName, std::string_view variant) {
    key.assign(instanceName);
    if (!variant.empty())
        key.append("|").append(variant);
}

std::string_view ObjectPool::VariantOf(const Node* node) const {
    auto it = m_variants.find(node);
    return it != m_variants.end() && it->second.ref.Get() == node ? std::string_view(it->second.name)
                                                                  : std::string_view();
}

Node* ObjectPool::Take(std::string_view path, std::string_view name, std::string_view variant, Node* parent,
                       bool isResetPos) {
    // Reused buffers: handing out a parked object allocates nothing.
    m_instanceName.assign(name).append(CLONE_SUFFIX);
    ListKey(m_key, m_instanceName, variant);
    Node* go = TakeParked(m_key);
    if (go) {
        // Local layout kept: a parked object lands where its new parent puts it.
        go->SetParent(parent, false);
        if (go->Name() != m_instanceName)
            go->SetName(m_instanceName);
    } else {
        // The new tree's components may take objects from the pool as they are enabled.
        std::string instanceName = m_instanceName, key = m_key;
        go = MakeNew(path, std::string(name), variant, parent);
        if (!go)
            return nullptr;
        allPoolDic[key].push_back(go->Ref());
        if (!variant.empty())
            m_variants.insert_or_assign(go, Variant{go->Ref(), std::string(variant)});
        go->SetName(std::move(instanceName));
    }
    if (isResetPos) {
        go->SetLocalPosition(glm::vec3(0.0f));
        go->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    go->SetActive(true);
    return go;
}

void ObjectPool::DestroyOtherVariants(std::string_view name, std::string_view keep) {
    m_instanceName.assign(name).append(CLONE_SUFFIX);
    ListKey(m_key, m_instanceName, keep);
    const std::string prefix = m_instanceName + "|";
    for (auto it = poolDic.lower_bound(prefix); it != poolDic.end() && it->first.starts_with(prefix);) {
        if (it->first == m_key) {
            ++it;
            continue;
        }
        for (const Parked& parked : it->second) {
            ForgetParked(parked);
            if (Node* node = parked.ref.Get()) {
                m_variants.erase(node);
                node->Destroy();
            }
        }
        allPoolDic.erase(it->first);
        it = poolDic.erase(it);
    }
}

Node* ObjectPool::TakeParked(const std::string& key) {
    auto it = poolDic.find(key);
    if (it == poolDic.end())
        return nullptr;
    ParkedQueue& list = it->second;
    while (!list.empty()) {
        const Parked first = list.pop_front();
        ForgetParked(first);
        // An object destroyed while parked is simply dropped.
        if (Node* node = first.ref.Get(); node && !node->IsDestroyPending())
            return node;
    }
    return nullptr;
}

Node* ObjectPool::MakeNew(std::string_view path, const std::string& name, std::string_view variant,
                          Node* parent) {
    auto found = GODic.find(name);
    if (found == GODic.end()) {
        const std::string source = path.empty() ? name : std::string(path) + "/" + name;
        auto loaded = LocalAssetMgr::Instance().Load_Prefab(source);
        if (!loaded)
            return nullptr; // the loader logged which file is missing
        found = GODic.emplace(name, std::move(loaded)).first;
    }
    // The store builds the whole tree or nothing, and logs what went wrong.
    return engine::TemplateStore::Shared().Instantiate(*found->second, variant, parent);
}

void ObjectPool::Recycle(Node* o, bool isResetParent) {
    if (!o || o->IsDestroyPending())
        return;
    if (IsParked(o)) {
        // Handing one object out twice would give two owners the same object.
        Log::Warning("ObjectPool: " + o->Name() + " is already in the pool");
        return;
    }
    ListKey(m_key, o->Name(), VariantOf(o));
    poolDic[m_key].push_back(Parked{o, o->Ref()});
    m_parked.insert_or_assign(o, o->Ref());
    if (isResetParent)
        o->SetParent(GetTrans(), false);
    o->SetActive(false);
}

bool ObjectPool::IsParked(const Node* node) const {
    auto it = m_parked.find(node);
    return it != m_parked.end() && it->second.Get() == node;
}

void ObjectPool::ForgetParked(const Parked& entry) {
    auto it = m_parked.find(entry.key);
    // Only the entry's own record: another node parked later at a reused address keeps its own.
    // The record is emptied, not erased, so parking an object at that address again allocates nothing.
    if (it != m_parked.end() && it->second.Get() == entry.ref.Get())
        it->second = engine::NodeRef();
}

size_t ObjectPool::PooledCount(std::string_view instanceName, std::string_view variant) const {
    std::string key;
    ListKey(key, instanceName, variant);
    auto it = poolDic.find(key);
    if (it == poolDic.end())
        return 0;
    size_t count = 0;
    for (const Parked& parked : it->second)
        if (parked.ref)
            ++count;
    return count;
}

void ObjectPool::LogMissingComponent(std::string_view name, std::string_view type) {
    Log::Error("ObjectPool: " + std::string(name) + " has no " + std::string(type));
}

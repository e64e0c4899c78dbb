#include "engine/scene/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : m_previous(g_current) {
    m_root = std::unique_ptr<Node>(new Node("<scene>"));
    m_root->m_scene = this;
    g_current = this;
}

Scene::~Scene() {
    // Deactivate and notify everything before anything is freed.
    for (size_t i = m_root->ChildCount(); i-- > 0;) {
        Node* top = m_root->m_children[i].get();
        top->m_destroyPending = true;
        top->RefreshActiveInHierarchy();
        top->CallDestroyHooks();
    }
    m_root.reset();
    if (g_current == this)
        g_current = m_previous;
}

Scene& Scene::Current() {
    if (!g_current) {
        Log::Error("Scene::Current: no scene exists");
        std::abort();
    }
    return *g_current;
}

bool Scene::HasCurrent() {
    return g_current != nullptr;
}

void Scene::Register(Component* component) {
    component->m_slot = m_components.size();
    m_components.push_back(component);
}

void Scene::Unregister(Component* component) {
    if (component->m_slot < m_components.size() && m_components[component->m_slot] == component) {
        m_components[component->m_slot] = nullptr;
        ++m_nullSlots;
    }
}

void Scene::QueueDestroy(Component* component) {
    m_pendingComponentOwners.push_back(component->GetNode()->Ref());
}

template <class F> void Scene::ForEachLive(F&& f) {
    // Components added during the pass are beyond `count` and wait for the next frame.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c && c->m_live)
            f(c);
    }
}

void Scene::Update() {
    ForEachLive([](Component* c) {
        if (!c->m_started) {
            c->m_started = true;
            c->Start();
            if (!c->m_live)
                return;
        }
        c->Update();
    });
    ForEachLive([](Component* c) {
        if (c->m_started)
            c->LateUpdate();
    });
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // Destroy hooks may queue more destruction; loop until nothing is pending.
    while (!m_pendingNodes.empty() || !m_pendingComponentOwners.empty()) {
        std::vector<NodeRef> owners;
        owners.swap(m_pendingComponentOwners);
        for (const NodeRef& ref : owners)
            if (Node* n = ref.Get())
                n->RemoveDestroyedComponents();
        std::vector<NodeRef> nodes;
        nodes.swap(m_pendingNodes);
        for (const NodeRef& ref : nodes)
            if (Node* n = ref.Get())
                n->DestroyImmediate();
    }
    if (m_nullSlots > 64 && m_nullSlots * 4 > m_components.size()) {
        m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr),
                           m_components.end());
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->m_slot = i;
        m_nullSlots = 0;
    }
}

void Scene::NotifyFocus(bool focus) {
    ForEachLive([focus](Component* c) { c->OnApplicationFocus(focus); });
}

void Scene::NotifyQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

size_t Scene::LiveComponentCount() const {
    return static_cast<size_t>(std::count_if(m_components.begin(), m_components.end(),
                                             [](const Component* c) { return c && c->m_live; }));
}

} // namespace engine

/*
 * Keeps the nodes under one hidden root and drives their components frame by frame. A master list
 * holds the registered components in the order they were added, and two shorter lists hold those
 * that still want Update or LateUpdate. Leaving a list nulls the slot instead of erasing it, so
 * indexes stay valid while a pass is walking; the gaps are closed later and the slots renumbered.
 * Update sorts the pass lists if needed, runs both passes, then carries out queued destruction
 * through FlushDestroyed.
 */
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
        // Goes from the highest index down over the hidden root's children.
        Node* top = m_root->m_children[i].get();
        top->m_destroyPending = true;
        top->RefreshActiveInHierarchy();
        top->CallDestroyHooks();
    }
    // The nodes are freed while this scene is still current and its lists still exist.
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
    // New slots go at the end, so a larger m_slot means added later; SortPasses relies on this.
    component->m_slot = m_components.size();
    m_components.push_back(component);
}

// Only live components take part in the passes: parked and inactive ones cost nothing a frame.
void Scene::JoinPasses(Component* c) {
    // SIZE_MAX marks a component that is not in the list, so joining twice adds it once.
    if (c->m_hasUpdate && c->m_updateSlot == SIZE_MAX) {
        c->m_updateSlot = m_updates.size();
        m_updates.push_back(c);
        // The append may break the order: a component with m_slot 2 that becomes live again lands
        // behind one with m_slot 5 until the next sort.
        m_passesUnsorted = true;
    }
    if (c->m_hasLateUpdate && c->m_lateSlot == SIZE_MAX) {
        c->m_lateSlot = m_lateUpdates.size();
        m_lateUpdates.push_back(c);
        m_passesUnsorted = true;
    }
}

void Scene::LeavePasses(Component* c) {
    // The slot must still hold this component; with SIZE_MAX the range test fails, so leaving
    // twice neither clears another entry nor counts a null twice.
    if (c->m_updateSlot < m_updates.size() && m_updates[c->m_updateSlot] == c) {
        m_updates[c->m_updateSlot] = nullptr;
        ++m_updateNulls;
    }
    c->m_updateSlot = SIZE_MAX;
    if (c->m_lateSlot < m_lateUpdates.size() && m_lateUpdates[c->m_lateSlot] == c) {
        m_lateUpdates[c->m_lateSlot] = nullptr;
        ++m_lateNulls;
    }
    c->m_lateSlot = SIZE_MAX;
}

void Scene::Unregister(Component* component) {
    // A second call finds null in the slot and changes nothing.
    if (component->m_slot < m_components.size() && m_components[component->m_slot] == component) {
        m_components[component->m_slot] = nullptr;
        ++m_nullSlots;
    }
    LeavePasses(component);
}

void Scene::QueueDestroy(Component* component) {
    // Queues the owning node, not the component, so two components destroyed on one node queue it
    // twice.
    m_pendingComponentOwners.push_back(component->GetNode()->Ref());
}

// Walks the master list rather than the pass lists, so live components with no update work are
// reached too.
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
    // The passes keep the order components were added in, whenever they became live.
    if (m_passesUnsorted)
        SortPasses();
    // Components added during a pass are beyond `count` and wait for the next frame.
    const size_t updates = m_updates.size();
    for (size_t i = 0; i < updates; ++i) {
        Component* c = m_updates[i];
        if (!c || !c->m_live)
            continue;
        // Start runs once, just before the component's first Update and in the same frame.
        if (!c->m_started) {
            c->m_started = true;
            c->Start();
            // Start may have deactivated the component or moved it to another slot; in both cases
            // this slot must not call Update.
            if (!c->m_live || m_updates[i] != c)
                continue;
        }
        c->Update();
        // m_hasUpdate may turn false during the call; the slot is then given up so later frames
        // skip it.
        if (!c->m_hasUpdate && i < m_updates.size() && m_updates[i] == c) {
            m_updates[i] = nullptr;
            c->m_updateSlot = SIZE_MAX;
            ++m_updateNulls;
        }
    }
    const size_t lates = m_lateUpdates.size();
    for (size_t i = 0; i < lates; ++i) {
        Component* c = m_lateUpdates[i];
        // A component that joined during the update pass can already be in this list without
        // having started; its LateUpdate waits until Start has run.
        if (!c || !c->m_live || !c->m_started)
            continue;
        c->LateUpdate();
        if (!c->m_hasLateUpdate && i < m_lateUpdates.size() && m_lateUpdates[i] == c) {
            m_lateUpdates[i] = nullptr;
            c->m_lateSlot = SIZE_MAX;
            ++m_lateNulls;
        }
    }
    FlushDestroyed();
}

void Scene::SortPasses() {
    m_passesUnsorted = false;
    // The pointer to member lets one lambda renumber either m_updateSlot or m_lateSlot.
    auto sort = [](std::vector<Component*>& list, size_t& nulls, size_t Component::*slot) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        nulls = 0;
        std::sort(list.begin(), list.end(),
                  [](const Component* a, const Component* b) { return a->m_slot < b->m_slot; });
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->*slot = i;
    };
    sort(m_updates, m_updateNulls, &Component::m_updateSlot);
    sort(m_lateUpdates, m_lateNulls, &Component::m_lateSlot);
}

void Scene::CompactPasses() {
    auto compact = [](std::vector<Component*>& list, size_t& nulls, size_t Component::*slot) {
        // Compacts only with more than 64 nulls that also exceed a quarter of the list: 65 nulls
        // compact a list of 259 entries but not one of 260.
        if (nulls <= 64 || nulls * 4 <= list.size())
            return;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->*slot = i;
        nulls = 0;
    };
    compact(m_updates, m_updateNulls, &Component::m_updateSlot);
    compact(m_lateUpdates, m_lateNulls, &Component::m_lateSlot);
}

void Scene::FlushDestroyed() {
    // Destroy hooks may queue more destruction; loop until nothing is pending.
    while (!m_pendingNodes.empty() || !m_pendingComponentOwners.empty()) {
        // Swapping into a local empties the queue first, so hooks that queue more fill a fresh
        // vector instead of growing the one being walked.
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
        // Removal keeps the relative order, but every m_slot must match its new index or
        // Unregister would miss its entry.
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->m_slot = i;
        m_nullSlots = 0;
    }
    CompactPasses();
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

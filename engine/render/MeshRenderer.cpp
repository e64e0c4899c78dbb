/*
 * Keeps two process-wide lists of live components, one for MeshRenderer and one for MeshInstances.
 * OnEnable adds a component to its list; OnDisable and the destructor both take it out, and
 * whichever comes second does nothing. Each component stores its own position in the list, with
 * SIZE_MAX meaning it is in none.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> live;
    return live;
}
std::vector<MeshInstances*>& InstanceSets() {
    static std::vector<MeshInstances*> live;
    return live;
}

} // namespace

// Swap-and-pop keeps enabling and disabling pooled objects O(1); the queue sorts by serial anyway.
struct LiveList {
    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (item->m_liveIndex != SIZE_MAX)
            return;
        item->m_liveIndex = list.size();
        list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) {
        const size_t index = item->m_liveIndex;
        if (index == SIZE_MAX || index >= list.size())
            return;
        // The last entry fills the hole. When the item is itself the last, line order matters: the
        // moved entry's index is written first, and SIZE_MAX then overwrites it.
        list[index] = list.back();
        list[index]->m_liveIndex = index;
        list.pop_back();
        item->m_liveIndex = SIZE_MAX;
    }
};

// MeshInstances draws from this counter too, so a serial is unique across both types.
uint64_t MeshRenderer::NextSerial() {
    static uint64_t next = 1;
    return next++;
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return Renderers();
}
MeshRenderer::~MeshRenderer() {
    LiveList::Remove(Renderers(), this);
}
void MeshRenderer::OnEnable() {
    LiveList::Add(Renderers(), this);
}
void MeshRenderer::OnDisable() {
    LiveList::Remove(Renderers(), this);
}

const std::vector<MeshInstances*>& MeshInstances::Live() {
    return InstanceSets();
}
MeshInstances::~MeshInstances() {
    LiveList::Remove(InstanceSets(), this);
}
void MeshInstances::OnEnable() {
    LiveList::Add(InstanceSets(), this);
}
void MeshInstances::OnDisable() {
    LiveList::Remove(InstanceSets(), this);
}

} // namespace engine

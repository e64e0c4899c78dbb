/*
 * Turns changes of enabled, activation and destroy state into pass membership and OnEnable or
 * OnDisable calls. SetEnabled and Destroy, like the node's own changes, go through
 * RefreshLiveState, which acts only when the combined state flips.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    RefreshLiveState();
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && !m_destroyPending && m_node && m_node->ActiveInHierarchy();
}

void Component::RefreshLiveState() {
    const bool live = IsActiveAndEnabled();
    if (live == m_live)
        return;
    // Stored before the callbacks, so a nested SetEnabled inside one compares against the new
    // state.
    m_live = live;
    if (Scene* scene = m_node ? m_node->m_scene : nullptr) {
        if (live)
            scene->JoinPasses(this);
        else
            scene->LeavePasses(this);
    }
    if (live)
        OnEnable();
    else
        OnDisable();
}

void Component::Destroy() {
    if (m_destroyPending)
        return;
    m_destroyPending = true;
    RefreshLiveState();
    m_node->m_scene->QueueDestroy(this);
}

} // namespace engine

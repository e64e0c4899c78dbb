/*
 * Plans a path on a navigation surface and walks a node along it. SearchPath turns the destination
 * into a list of corners and tells the listeners; Update replans if the surface has changed, then
 * gives Advance the distance for this frame. Corners, destination and position are all in the
 * surface's frame, and LocalPosition and SetLocalPosition convert to and from the node's world
 * position. The path state is shared by these steps, with m_next marking the corner being walked
 * to.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void NavAgent::SetSurface(NavSurface* surface) {
    // The node is remembered rather than the component, so GetSurface looks the surface up afresh
    // on each call.
    m_surfaceNode = surface ? surface->GetNode()->Ref() : NodeRef();
    m_hasPath = false;
}

NavSurface* NavAgent::GetSurface() const {
    // A chosen node that still exists settles the answer, even if it has no surface; the ancestors
    // are searched only when there is no such node.
    if (Node* node = m_surfaceNode.Get())
        return node->GetComponent<NavSurface>();
    for (Node* n = GetNode(); n; n = n->Parent())
        if (auto* surface = n->GetComponent<NavSurface>())
            return surface;
    return nullptr;
}

glm::vec3 NavAgent::LocalPosition() const {
    const NavSurface* surface = GetSurface();
    const Node* node = GetNode();
    if (!surface)
        return node->Position();
    const Node* root = surface->GetNode();
    if (node->Parent() == root)
        return node->LocalPosition();
    return root->InverseTransformPoint(node->Position());
}

void NavAgent::SetLocalPosition(const glm::vec3& position) {
    const NavSurface* surface = GetSurface();
    Node* node = GetNode();
    if (!surface) {
        node->SetPosition(position);
        return;
    }
    const Node* root = surface->GetNode();
    if (node->Parent() == root)
        node->SetLocalPosition(position);
    else
        node->SetPosition(root->TransformPoint(position));
}

bool NavAgent::SearchPath() {
    NavSurface* surface = GetSurface();
    m_corners.clear();
    m_next = 0;
    m_reachedEnd = false;
    m_hasPath = surface && surface->FindPath(LocalPosition(), m_destination, m_corners, &m_pathComplete);
    if (m_hasPath) {
        m_pathVersion = surface->Version();
        if (!m_warnedOutside && GetNode() != surface->GetNode() &&
            !GetNode()->IsChildOf(surface->GetNode())) {
            m_warnedOutside = true;
            Log::Warning("NavAgent " + GetNode()->Name() + " is not under its surface " +
                         surface->GetNode()->Name() + ": it will not ride along when the surface moves");
        }
        // The first corner is where the agent stands, unless it stood off the mesh.
        const glm::vec3 here = LocalPosition();
        const glm::vec2 offset(m_corners.front().x - here.x, m_corners.front().z - here.z);
        // Height is left out of the test. With corners (0,0,0) and (2,0,0) and the agent at the
        // origin, the offset is 0 and walking starts at corner 1; a lone corner is kept as the
        // target.
        m_next = glm::length(offset) < 0.01f && m_corners.size() > 1 ? 1 : 0;
    } else {
        m_corners.clear();
        m_pathComplete = false;
    }

    // While this is set, removal only zeroes an id, so the indices of this loop stay valid; the
    // zeroed entries are erased afterwards.
    m_notifying = true;
    for (size_t i = 0; i < m_listeners.size(); ++i)
        if (m_listeners[i].first != 0)
            m_listeners[i].second(*this);
    m_notifying = false;
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [](const auto& l) { return l.first == 0; }),
        m_listeners.end());
    return m_hasPath;
}

int NavAgent::AddPathPlannedListener(PathPlannedHandler handler) {
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(handler));
    return id;
}

void NavAgent::RemovePathPlannedListener(int id) {
    for (auto& listener : m_listeners)
        if (listener.first == id) {
            listener.first = 0; // dropped after the current notification
            // During a notification the handler is kept, since it may be the very one that is
            // running.
            if (!m_notifying)
                listener.second = nullptr;
        }
    if (!m_notifying)
        m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                         [](const auto& l) { return l.first == 0; }),
                          m_listeners.end());
}

// The end of a partial path does not count, even if it lies close by. The extra 0.01 absorbs
// rounding: the default arrival distance of 0.05 accepts up to 0.06.
bool NavAgent::ReachedDestination() const {
    if (!ReachedEndOfPath() || !m_pathComplete)
        return false;
    const glm::vec3 here = LocalPosition();
    return glm::length(glm::vec2(here.x - m_destination.x, here.z - m_destination.z)) <=
           m_arrivalDistance + 0.01f;
}

// Sums straight legs, height included. It is also 0 without a path, so 0 alone does not mean
// arrival.
float NavAgent::RemainingDistance() const {
    if (!m_hasPath || m_reachedEnd)
        return 0.0f;
    glm::vec3 from = LocalPosition();
    float total = 0.0f;
    for (size_t i = m_next; i < m_corners.size(); ++i) {
        total += glm::length(m_corners[i] - from);
        from = m_corners[i];
    }
    return total;
}

void NavAgent::Update() {
    if (!m_canMove || !m_hasPath || m_reachedEnd)
        return;
    NavSurface* surface = GetSurface();
    if (!surface)
        return;
    // A failed replan clears the path, so the agent stays put until SearchPath is called again.
    if (surface->Version() != m_pathVersion && !SearchPath())
        return;
    if (m_canMove && m_hasPath && !m_reachedEnd) // a listener may have stopped it
        Advance(m_maxSpeed * Time::DeltaTime());
}

void NavAgent::Advance(float distance) {
    glm::vec3 pos = LocalPosition();
    glm::vec3 heading(0.0f);
    while (m_next < m_corners.size()) {
        const glm::vec3 target = m_corners[m_next];
        const glm::vec3 delta = target - pos;
        const float gap = glm::length(delta);
        const bool last = m_next + 1 == m_corners.size();
        if (last && gap <= m_arrivalDistance) {
            m_reachedEnd = true;
            break;
        }
        if (gap > 1e-6f)
            heading = delta / gap;
        // Tested after the heading is set, so an agent that stops exactly on a corner already
        // faces the next leg.
        if (distance <= 0.0f)
            break;
        if (gap <= distance) {
            pos = target;
            distance -= gap;
            ++m_next;
            if (last)
                m_reachedEnd = true;
        } else {
            pos += heading * distance;
            distance = 0.0f;
        }
    }
    SetLocalPosition(pos);
    if (m_updateRotation && (heading.x != 0.0f || heading.z != 0.0f)) {
        const Node* root = GetSurface()->GetNode();
        // Yaw 0 faces +z, so a heading of (1,0,0) gives a quarter turn towards +x. The heading is
        // in the surface's frame, hence the root's rotation in front.
        const glm::quat yaw = glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0));
        GetNode()->SetRotation(root->Rotation() * yaw);
    }
}

} // namespace engine

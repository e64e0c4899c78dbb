#pragma once
// An agent that walks on a NavSurface. Its position is its node's position expressed in the
// surface's frame, so an agent whose node lies under the surface's node rides along when that node
// moves or turns and keeps walking on the same local path.
//
// It plans on request (SearchPath) with Detour and follows the corners of the path at MaxSpeed, in
// its own per-frame update, without acceleration or avoidance of other agents (the few workers of a
// platform walk their own routes). When the surface is rebuilt, an agent that still has a path plans
// again before its next step, since the old path belongs to the old mesh.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace engine {

class NavSurface;

class NavAgent : public Component {
public:
    using PathPlannedHandler = std::function<void(NavAgent&)>;

    // The surface to walk on. Without one, the nearest NavSurface on the node or its ancestors is used.
    void SetSurface(NavSurface* surface);
    NavSurface* GetSurface() const;

    // Where to go, in the surface's frame. Takes effect at the next SearchPath.
    const glm::vec3& Destination() const { return m_destination; }
    void SetDestination(const glm::vec3& destination) { m_destination = destination; }
    // Plans a path from where the agent stands to the destination now, then notifies the listeners.
    // False when there is no mesh or no path; the agent then stands still.
    bool SearchPath();

    // While false the agent keeps its path but does not walk.
    bool CanMove() const { return m_canMove; }
    void SetCanMove(bool canMove) { m_canMove = canMove; }
    float MaxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(float speed) { m_maxSpeed = speed < 0.0f ? 0.0f : speed; }
    // The agent stops once it is this close to the end of its path.
    float ArrivalDistance() const { return m_arrivalDistance; }
    void SetArrivalDistance(float distance) { m_arrivalDistance = distance < 0.0f ? 0.0f : distance; }
    // Turn the node to face along its walk (about the surface's up axis).
    bool UpdateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool update) { m_updateRotation = update; }

    bool HasPath() const { return m_hasPath; }
    // The path reached its end (or the agent came within the arrival distance of it).
    bool ReachedEndOfPath() const { return m_hasPath && m_reachedEnd; }
    // At the end of a path that reaches the destination, within the arrival distance on the ground.
    bool ReachedDestination() const;
    // The corners still ahead, the last being the end of the path.
    const std::vector<glm::vec3>& Corners() const { return m_corners; }
    size_t NextCorner() const { return m_next; }
    float RemainingDistance() const;

    // The agent's position in the surface's frame.
    glm::vec3 LocalPosition() const;
    void SetLocalPosition(const glm::vec3& position);

    // Called after every planning, successful or not. Returns an id for removal.
    int AddPathPlannedListener(PathPlannedHandler handler);
    void RemovePathPlannedListener(int id);

protected:
    void Update() override;

private:
    void Advance(float distance);

    NodeRef m_surfaceNode;
    glm::vec3 m_destination{0.0f};
    bool m_canMove = true;
    float m_maxSpeed = 2.0f;
    float m_arrivalDistance = 0.05f;
    bool m_updateRotation = true;

    std::vector<glm::vec3> m_corners;
    size_t m_next = 0;
    bool m_hasPath = false;
    bool m_pathComplete = false;
    bool m_reachedEnd = false;
    uint32_t m_pathVersion = 0;

    std::vector<std::pair<int, PathPlannedHandler>> m_listeners;
    int m_nextListenerId = 1;
    bool m_notifying = false;
    bool m_warnedOutside = false;
};

} // namespace engine

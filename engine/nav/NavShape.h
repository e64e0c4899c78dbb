#pragma once
// Scene geometry the navigation mesh is built from, on any node under a NavSurface:
//  - Walkable: a box (its top is the floor; its sides are walls) or a plane (a flat rectangle of
//    size.x × size.z in the node's x-z plane) that agents may walk on;
//  - Obstacle: a box whose footprint is cut out of whatever walkable surface lies under it,
//    from its bottom (less the climb height) to its top, widened by the agent radius.
// Centre and size are in the node's local frame and follow its transform. Only enabled shapes on
// nodes that are active below the surface count.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class NavShape : public Component {
public:
    enum class Kind { Walkable, Obstacle };
    enum class Form { Box, Plane };

    Kind GetKind() const { return m_kind; }
    void SetKind(Kind kind) { m_kind = kind; }
    Form GetForm() const { return m_form; }
    void SetForm(Form form) { m_form = form; }
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center) { m_center = center; }
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& size) { m_size = size; }

    // Shorthands for the usual set-ups.
    void MakeWalkablePlane(const glm::vec3& center, float sizeX, float sizeZ);
    void MakeWalkableBox(const glm::vec3& center, const glm::vec3& size);
    void MakeObstacle(const glm::vec3& center, const glm::vec3& size);

private:
    Kind m_kind = Kind::Walkable;
    Form m_form = Form::Box;
    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
};

} // namespace engine

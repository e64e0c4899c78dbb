/*
 * Each shorthand sets kind, form, centre and size together, so a shape can be set up again with
 * nothing left from before; a plane is stored with height 0.
 */
#include "engine/nav/NavShape.h"

namespace engine {

void NavShape::MakeWalkablePlane(const glm::vec3& center, float sizeX, float sizeZ) {
    m_kind = Kind::Walkable;
    m_form = Form::Plane;
    m_center = center;
    m_size = {sizeX, 0.0f, sizeZ};
}

void NavShape::MakeWalkableBox(const glm::vec3& center, const glm::vec3& size) {
    m_kind = Kind::Walkable;
    m_form = Form::Box;
    m_center = center;
    m_size = size;
}

void NavShape::MakeObstacle(const glm::vec3& center, const glm::vec3& size) {
    m_kind = Kind::Obstacle;
    m_form = Form::Box;
    m_center = center;
    m_size = size;
}

} // namespace engine

#pragma once
// One path of the platform's production line: its children are the control points, walked in child
// order. Items ride it by distance; sampling is a linear walk over the segments that writes into one
// reused record.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "scene/PointData.h"

#include <vector>

class LinePathProxy : public engine::Component {
public:
    void Init();
    void CalculateLocalSegmentLengths();
    // The pose at `distance` from the first point, in the path's frame; progress is the
    // fraction of the whole length (1 past the end).
    const PointData& GetLocalPointByDistance(float distance, float& progress);

    std::vector<engine::Node*> points;
    std::vector<float> segmentLocalLengths;
    float totalLocalLength = 0.0f;
    PointData curLocalPoint;

private:
    std::vector<glm::vec3> m_local; // control points in the path's frame
    std::vector<glm::vec3> m_euler; // facing of each segment, degrees
    glm::vec3 m_endEuler{0.0f};
};

// Euler angles (degrees) of the rotation that looks along `direction` (+z forward, y up).
glm::vec3 LookEuler(const glm::vec3& direction);

/*
 * Turns a node's children into a path that items ride by distance. Init collects the control
 * points and measures them; CalculateLocalSegmentLengths caches each segment's length and facing,
 * so a sample needs no trigonometry. GetLocalPointByDistance reads those caches, so it depends on
 * Init having run and on a new measuring pass if the points move.
 */
#include "scene/LinePathProxy.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

glm::vec3 LookEuler(const glm::vec3& direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (flat < 1e-6f && std::abs(direction.y) < 1e-6f)
        return glm::vec3(0.0f);
    // Yaw is 0 along +z and 90 along +x. Pitch is negative when the direction climbs, -90 for
    // straight up.
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    const float pitch = glm::degrees(std::atan2(-direction.y, flat));
    return {pitch, yaw, 0.0f};
}

void LinePathProxy::Init() {
    points.clear();
    engine::Node* self = GetNode();
    for (size_t i = 0; i < self->ChildCount(); ++i)
        points.push_back(self->Child(i));
    if (points.size() < 2)
        engine::Log::Error("LinePathProxy: path '" + self->Name() + "' has " + std::to_string(points.size()) +
                           " control points; items on it stay at its start");
    CalculateLocalSegmentLengths();
}

void LinePathProxy::CalculateLocalSegmentLengths() {
    // The items' parent shares the path's frame, so the points' local positions are the items'.
    m_local.clear();
    for (engine::Node* p : points)
        m_local.push_back(p->LocalPosition());
    segmentLocalLengths.clear();
    m_euler.clear();
    totalLocalLength = 0.0f;
    // Written as k + 1 < size because size - 1 would wrap around on an empty path.
    for (size_t k = 0; k + 1 < m_local.size(); ++k) {
        const float length = glm::length(m_local[k + 1] - m_local[k]);
        segmentLocalLengths.push_back(length);
        m_euler.push_back(LookEuler(m_local[k + 1] - m_local[k]));
        totalLocalLength += length;
    }
    m_endEuler =
        m_local.size() >= 2 ? LookEuler(m_local[m_local.size() - 2] - m_local.back()) : glm::vec3(0.0f);
}

const PointData& LinePathProxy::GetLocalPointByDistance(float d, float& progress) {
    float a = 0.0f;
    for (size_t k = 0; k < segmentLocalLengths.size(); ++k) {
        const float length = segmentLocalLengths[k];
        // With segments of 2 and 3, a distance of 3.5 falls in the second: t = 1.5 / 3 = 0.5 and
        // progress = 3.5 / 5 = 0.7. A distance exactly on a joint belongs to the earlier segment.
        if (d <= a + length) {
            const float t = length > 0.0f ? std::clamp((d - a) / length, 0.0f, 1.0f) : 0.0f;
            curLocalPoint.pos = glm::mix(m_local[k], m_local[k + 1], t);
            curLocalPoint.euler = m_euler[k];
            progress = totalLocalLength > 0.0f ? d / totalLocalLength : 1.0f;
            return curLocalPoint;
        }
        a += length;
    }
    curLocalPoint.pos = m_local.empty() ? glm::vec3(0.0f) : m_local.back();
    curLocalPoint.euler = m_endEuler;
    progress = 1.0f;
    return curLocalPoint;
}

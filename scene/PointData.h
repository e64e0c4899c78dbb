#pragma once
// A sampled pose on a line path: position, Euler angles in degrees and scale, reused by every
// sampling call so the per-frame line update allocates nothing.

#include <glm/glm.hpp>

struct PointData {
    glm::vec3 pos{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};

    void SetData(const PointData& other) { *this = other; }
    void Reset() { *this = PointData(); }
};

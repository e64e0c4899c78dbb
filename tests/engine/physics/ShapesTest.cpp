// Exact overlap and ray tests of the collider shapes.

#include "engine/physics/Shapes.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

glm::mat4 Pose(const glm::vec3& at, float yawDegrees = 0.0f, float rollDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), {0, 1, 0});
    return glm::rotate(m, glm::radians(rollDegrees), {0, 0, 1});
}

WorldShape UnitBox(const glm::vec3& at, float yaw = 0.0f) {
    return WorldShape::Box(Pose(at, yaw), {}, glm::vec3(2.0f));
}
WorldShape Ball(const glm::vec3& at, float r) {
    return WorldShape::Sphere(Pose(at), {}, r);
}
// Upright capsule of radius 0.5 reaching from y = -1.5 to 1.5 (its core from -1 to 1).
WorldShape Pole(const glm::vec3& at, float roll = 0.0f) {
    return WorldShape::Capsule(Pose(at, 0.0f, roll), {}, 0.5f, 3.0f, 1);
}

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

TEST(ShapesTest, OverlapTable) {
    const float diag = 1.0f + std::sqrt(2.0f); // a box turned 45 degrees reaches this far along x
    const OverlapCase cases[] = {
        {"boxes apart", UnitBox({0, 0, 0}), UnitBox({2.1f, 0, 0}), false},
        {"boxes touching faces", UnitBox({0, 0, 0}), UnitBox({2.0f, 0, 0}), true},
        {"turned box corner reaches", UnitBox({0, 0, 0}), UnitBox({diag - 0.05f, 0, 0}, 45.0f), true},
        {"turned box corner short", UnitBox({0, 0, 0}), UnitBox({diag + 0.05f, 0, 0}, 45.0f), false},
        // Two boxes turned 45 degrees about y, diagonally apart: the bounds overlap, the boxes do not.
        {"turned boxes edge to edge", UnitBox({0, 0, 0}, 45.0f), UnitBox({2.0f, 0, 2.0f}, 45.0f), false},
        {"sphere near box corner", UnitBox({0, 0, 0}), Ball({1.5f, 1.5f, 0}, 0.6f), false},
        {"sphere on box corner", UnitBox({0, 0, 0}), Ball({1.4f, 1.4f, 0}, 0.6f), true},
        {"pole beside box", UnitBox({0, 0, 0}), Pole({1.6f, 0, 0}), false},
        {"pole grazing box", UnitBox({0, 0, 0}), Pole({1.45f, 0, 0}), true},
        // Standing on the box top (y = 1): its lower tip is at centre - 1.5.
        {"pole above box", UnitBox({0, 0, 0}), Pole({0, 3.6f, 0}), false},
        {"pole cap on box", UnitBox({0, 0, 0}), Pole({0, 2.45f, 0}), true},
        // Lying along x over the box: the middle of the core is what touches.
        {"lying pole across box", UnitBox({0, 0, 0}), Pole({0, 1.45f, 0}, 90.0f), true},
        {"lying pole above box", UnitBox({0, 0, 0}), Pole({0, 1.55f, 0}, 90.0f), false},
        {"poles side by side", Pole({0, 0, 0}), Pole({0.99f, 0, 0}), true},
        {"poles apart", Pole({0, 0, 0}), Pole({1.01f, 0, 0}), false},
        {"crossed poles", Pole({0, 0, 0}), Pole({0, 0, 0.9f}, 90.0f), true},
        {"sphere and pole end", Pole({0, 0, 0}), Ball({0, 1.9f, 0}, 0.5f), true},
        {"sphere past pole end", Pole({0, 0, 0}), Ball({0, 2.1f, 0}, 0.5f), false},
        {"spheres", Ball({0, 0, 0}, 1.0f), Ball({1.9f, 0, 0}, 1.0f), true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(ShapesTest, ScaledCapsuleTakesHeightFromItsAxisAndRadiusFromTheOthers) {
    const glm::mat4 m = glm::scale(glm::mat4(1.0f), {3.0f, 2.0f, 1.0f});
    const WorldShape s = WorldShape::Capsule(m, {}, 0.5f, 4.0f, 1);
    EXPECT_FLOAT_EQ(s.radius, 1.5f); // 0.5 × the larger of x and z scale
    EXPECT_NEAR(glm::distance(s.segmentA, s.segmentB), 8.0f - 3.0f, 1e-5f); // 4 × 2 minus both caps
}

struct RayCase {
    const char* name;
    WorldShape shape;
    Ray ray;
    float maxDistance;
    bool hit;
    float distance;
};

TEST(ShapesTest, RayTable) {
    const Ray alongX({-10, 0, 0}, {1, 0, 0});
    const RayCase cases[] = {
        {"box face", UnitBox({0, 0, 0}), alongX, 100.0f, true, 9.0f},
        {"turned box corner", UnitBox({0, 0, 0}, 45.0f), alongX, 100.0f, true, 10.0f - std::sqrt(2.0f)},
        {"box out of reach", UnitBox({0, 0, 0}), alongX, 8.5f, false, 0.0f},
        {"box missed", UnitBox({0, 2.5f, 0}), alongX, 100.0f, false, 0.0f},
        {"box behind", UnitBox({-20, 0, 0}), alongX, 100.0f, false, 0.0f},
        {"starts inside box", UnitBox({-10, 0, 0}), alongX, 100.0f, false, 0.0f},
        {"sphere", Ball({0, 0, 0}, 2.0f), alongX, 100.0f, true, 8.0f},
        {"pole side", Pole({0, 0, 0}), alongX, 100.0f, true, 9.5f},
        {"pole cap from above", Pole({0, 0, 0}), Ray({0, 10, 0}, {0, -1, 0}), 100.0f, true, 8.5f},
        // 0.2 above the top of the core the cap's chord is 2 × sqrt(0.5² - 0.2²) long.
        {"pole cap off centre", Pole({0, 0, 0}), Ray({0, 1.2f, -10}, {0, 0, 1}), 100.0f, true,
         10.0f - std::sqrt(0.25f - 0.04f)},
        {"pole missed over its cap", Pole({0, 0, 0}), Ray({0, 1.6f, -10}, {0, 0, 1}), 100.0f, false, 0.0f},
    };
    for (const RayCase& c : cases) {
        float d = -1.0f;
        EXPECT_EQ(RaycastShape(c.shape, c.ray, c.maxDistance, d), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
        }
    }
}

} // namespace

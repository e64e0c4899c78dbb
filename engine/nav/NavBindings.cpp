// Template fields of the navigation surface, its shapes and its agents.
#include "engine/nav/NavBindings.h"

#include "engine/assets/FieldReader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavShape.h"
#include "engine/nav/NavSurface.h"

#include <limits>

namespace engine {
namespace {

// Stands for no upper limit in the range arguments below, while TINY is the lower limit for values
// that have to stay above zero.
constexpr float ANY = std::numeric_limits<float>::max();
constexpr float TINY = 1e-4f;

// Works on a copy of the current settings and hands it back in one call at the end, so the surface
// gets the fields together.
void ReadSurface(NavSurface& surface, FieldReader& f) {
    NavBuildSettings s = surface.Settings();
    f.Read("cellSize", s.cellSize, TINY, ANY);
    f.Read("cellHeight", s.cellHeight, TINY, ANY);
    f.Read("agentRadius", s.agentRadius, 0.0f, ANY);
    f.Read("agentHeight", s.agentHeight, TINY, ANY);
    f.Read("agentMaxClimb", s.agentMaxClimb, 0.0f, ANY);
    f.Read("agentMaxSlope", s.agentMaxSlope, 0.0f, 90.0f);
    f.Read("minRegionSize", s.minRegionSize, 0.0f, ANY);
    // Written as a negated "all above 0" so that a NaN on any axis fails as well.
    if (f.Read("queryExtents", s.queryExtents) &&
        !(s.queryExtents.x > 0.0f && s.queryExtents.y > 0.0f && s.queryExtents.z > 0.0f))
        f.Fail("queryExtents", "must be above 0 on every axis");
    // The 0 is only a placeholder; it is copied into the settings only after a successful read.
    int maxCells = 0;
    if (f.Read("maxCells", maxCells, 1, std::numeric_limits<int>::max()))
        s.maxCells = maxCells;
    surface.SetSettings(s);
}

void ReadShape(NavShape& shape, FieldReader& f) {
    using K = NavShape::Kind;
    using F = NavShape::Form;
    K kind = K::Walkable;
    if (f.ReadEnum<K>("kind", kind, {{"Walkable", K::Walkable}, {"Obstacle", K::Obstacle}}))
        shape.SetKind(kind);
    F form = F::Box;
    if (f.ReadEnum<F>("form", form, {{"Box", F::Box}, {"Plane", F::Plane}}))
        shape.SetForm(form);
    // Checks the shape's resulting state rather than the two fields, so it also covers a template
    // that names just one of them and leaves the other at its present value.
    if (shape.GetKind() == K::Obstacle && shape.GetForm() == F::Plane)
        f.Fail("form", "of an obstacle must be Box");
    glm::vec3 v;
    if (f.Read("center", v))
        shape.SetCenter(v);
    if (f.Read("size", v)) {
        // Zero is allowed, as a plane has no height.
        if (v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f)
            shape.SetSize(v);
        else
            f.Fail("size", "must not be negative");
    }
}

// Each setter runs only after its own read succeeds, so sharing value and flag between fields does
// not carry one field's value into another.
void ReadAgent(NavAgent& agent, FieldReader& f) {
    float value = 0.0f;
    if (f.Read("maxSpeed", value, 0.0f, ANY))
        agent.SetMaxSpeed(value);
    if (f.Read("arrivalDistance", value, 0.0f, ANY))
        agent.SetArrivalDistance(value);
    bool flag = true;
    if (f.Read("canMove", flag))
        agent.SetCanMove(flag);
    if (f.Read("updateRotation", flag))
        agent.SetUpdateRotation(flag);
}

} // namespace

void RegisterNavComponents(ComponentRegistry& registry) {
    RegisterWithFields<NavSurface>(registry, "NavSurface", ReadSurface);
    RegisterWithFields<NavShape>(registry, "NavShape", ReadShape);
    RegisterWithFields<NavAgent>(registry, "NavAgent", ReadAgent);
}

} // namespace engine

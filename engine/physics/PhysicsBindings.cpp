// Template fields of the colliders and moving bodies.
#include "engine/physics/PhysicsBindings.h"

#include "engine/assets/FieldReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovingBody.h"

#include <limits>

namespace engine {
namespace {

// Upper bound for sizes that have no limit of their own beyond being finite.
constexpr float ANY = std::numeric_limits<float>::max();

// Shared by the three collider readers. A setter runs only when its Read returns true; otherwise
// the component's own value stands.
void ReadCollider(Collider& collider, FieldReader& f) {
    bool trigger = false;
    if (f.Read("isTrigger", trigger))
        collider.SetIsTrigger(trigger);
}

void ReadBox(BoxCollider& box, FieldReader& f) {
    ReadCollider(box, f);
    glm::vec3 v;
    if (f.Read("center", v))
        box.SetCenter(v);
    if (f.Read("size", v)) {
        // Zero is accepted, while NaN fails these comparisons as a negative does. A rejected size
        // leaves the box as it was.
        if (v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f)
            box.SetSize(v);
        else
            f.Fail("size", "must not be negative");
    }
}

void ReadSphere(SphereCollider& sphere, FieldReader& f) {
    ReadCollider(sphere, f);
    glm::vec3 center;
    if (f.Read("center", center))
        sphere.SetCenter(center);
    float radius = 0.5f;
    if (f.Read("radius", radius, 0.0f, ANY))
        sphere.SetRadius(radius);
}

void ReadCapsule(CapsuleCollider& capsule, FieldReader& f) {
    ReadCollider(capsule, f);
    glm::vec3 center;
    if (f.Read("center", center))
        capsule.SetCenter(center);
    // Used for both radius and height; each setter depends on its own Read, so a radius is not
    // passed on as a height.
    float value = 0.0f;
    if (f.Read("radius", value, 0.0f, ANY))
        capsule.SetRadius(value);
    if (f.Read("height", value, 0.0f, ANY))
        capsule.SetHeight(value);
    using A = CapsuleCollider::Axis;
    A axis = A::Y;
    if (f.ReadEnum<A>("direction", axis, {{"X", A::X}, {"Y", A::Y}, {"Z", A::Z}}))
        capsule.SetDirection(axis);
}

// Bodies have nothing to configure, but registration takes a reader function.
void NoFields(MovingBody&, FieldReader&) {}

} // namespace

// Templates refer to components by these strings, so renaming one breaks the templates that use
// it.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    RegisterWithFields<BoxCollider>(registry, "BoxCollider", ReadBox);
    RegisterWithFields<SphereCollider>(registry, "SphereCollider", ReadSphere);
    RegisterWithFields<CapsuleCollider>(registry, "CapsuleCollider", ReadCapsule);
    RegisterWithFields<MovingBody>(registry, "MovingBody", NoFields);
}

} // namespace engine

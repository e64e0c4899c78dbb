#pragma once
// Colliders: a shape in the local frame of their node (centre and sizes in local units, scaled with
// the node). A collider takes part in the physics world while it is enabled on an active node.
//
// Contacts: the world reports when two colliders start and stop overlapping, for pairs where at
// least one collider is a trigger and at least one belongs to a MovingBody (on its node or an
// ancestor); colliders of the same body never touch each other, and two colliders that belong to
// no body are never tested. Ray casts see every enabled collider, triggers included unless the
// filter says otherwise.

#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;
    ColliderType Type() const { return m_type; }
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }
    // The shape where the node stands now.
    virtual WorldShape ComputeWorldShape() const = 0;

protected:
    explicit Collider(ColliderType type) : m_type(type) {}
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    ColliderType m_type;
    bool m_isTrigger = false;
    PhysicsWorld* m_world = nullptr;
    uint32_t m_id = UINT32_MAX;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderType::Box) {}
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center) { m_center = center; }
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& size) { m_size = size; }
    WorldShape ComputeWorldShape() const override;

private:
    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderType::Sphere) {}
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center) { m_center = center; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    WorldShape ComputeWorldShape() const override;

private:
    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    CapsuleCollider() : Collider(ColliderType::Capsule) {}
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& center) { m_center = center; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    // End to end, caps included; a height below twice the radius makes a sphere.
    float Height() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    Axis Direction() const { return m_direction; }
    void SetDirection(Axis axis) { m_direction = axis; }
    WorldShape ComputeWorldShape() const override;

private:
    glm::vec3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Y;
};

} // namespace engine

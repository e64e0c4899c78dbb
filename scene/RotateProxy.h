#pragma once
// Spins its node: every frame the local Euler angles grow by `speed` (degrees per second, per
// axis) times the frame's game time. Templates set "speed": [x, y, z].

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

class RotateProxy : public engine::Component {
public:
    glm::vec3 speed{0.0f};

    std::string ReadFields(const nlohmann::json& fields);

protected:
    void Update() override;

private:
    // The angles are kept here while nothing else turns the node: read back from the quaternion
    // they would wrap and flip at the poles.
    glm::vec3 m_euler{0.0f};
    glm::quat m_lastSet{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_tracking = false;
};

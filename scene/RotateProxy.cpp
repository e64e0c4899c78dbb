/*
 * Advances a stored set of angles each frame and writes it to the node, starting over from the
 * node's own rotation whenever that differs from the last one written.
 */
#include "scene/RotateProxy.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <cmath>

std::string RotateProxy::ReadFields(const nlohmann::json& fields) {
    engine::FieldReader reader(fields);
    reader.Read("speed", speed);
    return reader.Finish();
}

void RotateProxy::Update() {
    engine::Node* node = GetNode();
    if (!m_tracking || node->LocalRotation() != m_lastSet) {
        m_euler = node->LocalEulerAngles();
        m_tracking = true;
    }
    m_euler += speed * engine::Time::DeltaTime();
    // Whole turns change nothing; dropping them keeps the angles small over a long run.
    m_euler =
        glm::vec3(std::fmod(m_euler.x, 360.0f), std::fmod(m_euler.y, 360.0f), std::fmod(m_euler.z, 360.0f));
    node->SetLocalEulerAngles(m_euler);
    // Read back from the node, so the next comparison uses the value it really holds.
    m_lastSet = node->LocalRotation();
}

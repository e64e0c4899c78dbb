#include "core/Util.h"

#include "engine/core/Log.h"
#include "save/SaveFormat.h"

bool Util::TryDoubleParse(std::string_view str, double& value) {
    if (SaveFormat::TryParseDouble(str, value))
        return true;
    value = 0.0;
    engine::Log::Error(std::string(str) + " Error:" + "the text is not a number");
    return false;
}

void Util::SetExpandActive(engine::Node* node, bool isActive) {
    if (node && node->ActiveSelf() != isActive)
        node->SetActive(isActive);
}

void Util::SetScale(engine::Node* node, float s) {
    if (node)
        node->SetLocalScale(glm::vec3(s));
}

void Util::SetPosAxis(engine::Node* node, int axis, float value) {
    if (!node)
        return;
    glm::vec3 p = node->LocalPosition();
    p[axis] = value;
    node->SetLocalPosition(p);
}

void Util::SetRotAxis(engine::Node* node, int axis, float angle) {
    if (!node)
        return;
    glm::vec3 e = node->LocalEulerAngles();
    e[axis] = angle;
    node->SetLocalEulerAngles(e);
}

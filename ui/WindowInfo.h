#pragma once
// A window's configuration, set on its template; absent fields keep the defaults.

#include "engine/scene/Component.h"
#include "ui/WindowTypes.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

class WindowInfo : public engine::Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    glm::vec3 defaultPos{0.0f};
    glm::vec3 openPos{0.0f};
    int inEaseType = 1;
    int outEaseType = 1;
    int group = 0;
    // The back key closes the top window that allows it; the always-open HUD windows do not.
    bool closeOnBack = true;

    std::string ReadFields(const nlohmann::json& fields);
};

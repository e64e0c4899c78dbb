#pragma once
// Sits on every rewarded-ad button: the play badge, the caption, the free-ad count of the
// button's placement and, once the day's count is used up, the time to the daily reset.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "engine/scene/Component.h"
#include "services/AdType.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Node;
class Text;
} // namespace engine

class RewardPlusBtnProxy : public engine::Component {
public:
    engine::Node* imgAD = nullptr;
    engine::Text* txtDes = nullptr;
    engine::Text* txtTime = nullptr;
    engine::Text* txtPlus = nullptr;
    AdType adType = AdType::None;
    glm::vec2 originPos{0.0f};
    float rewardX = 0.0f;
    bool ResetY = false;
    bool firstSkip = false;

    // Template fields: "adType" (placement name), "rewardX", "resetY".
    std::string ReadFields(const nlohmann::json& fields);
    void SetSkip(bool skip) { firstSkip = skip; }
    void Refresh(const std::string& text);
    void RefreshPlus();
    void OnCountChange(MsgArgs);
    void OnSecond(MsgArgs);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions m_subscriptions;
    void Bind();
    bool m_bound = false;
};

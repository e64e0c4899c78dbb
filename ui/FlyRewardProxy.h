#pragma once
// The flying bonus: appears when the boost manager asks, hovers from side to side, leaves after
// 30 s, and opens its claim window when tapped. Its moves are in HUD units (100 UI units each).

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "engine/tween/TweenHandle.h"
#include "ui/TopPanelProxy.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Node;
}

class FlyRewardProxy {
public:
    static constexpr float ANIM_TIME = 4.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr float Z_POS = 99.0f;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
    static constexpr float HUD_UNIT = 100.0f;

    explicit FlyRewardProxy(engine::Node* node);
    void OnOpen();
    void OnClose();
    void OnShowFlyReward(MsgArgs) { Show(); }
    void Show();
    void Hide();
    void OnRewardClick();
    void Update();
    void StopAnim();

    engine::Node* ItemGO = nullptr;
    int dir = 1;
    double startTime = 0.0;
    glm::vec3 offsetPos{0.0f, -1.0f, 0.0f};
    glm::vec3 spawnPos;
    glm::vec3 repePos;
    std::vector<glm::vec3> posList;
    engine::TweenHandle moveTW, repeTW;
    bool isRecycle = false;
    double reward = 0.0;
    FlyRewardType curRewardType = FlyRewardType::Coin;

private:
    Subscriptions m_subscriptions;
    void Reset();
    void RandomPos();
    void RepeMove();
    std::vector<glm::vec3> GetMovePath(const glm::vec3& start, const glm::vec3& end, int n) const;
    void MoveAlong(const std::vector<glm::vec3>& path, float time);
    static glm::vec3 ToUi(const glm::vec3& hud) { return {hud.x * HUD_UNIT, hud.y * HUD_UNIT, 0.0f}; }
};

/*
 * Flies a tappable bonus across the screen and passes its reward to the claim window. Update
 * starts a flight when the boost manager wants one and sends it off when its time is up; in
 * between, the motion runs on tweens. The first tween ends in RepeMove, which flies to the other
 * side and schedules itself again through repeTW until StopAnim kills both handles. Positions are
 * kept in HUD units and turned into UI units when handed to the node or a tween.
 */
#include "ui/FlyRewardProxy.h"

#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "ui/FlyRewardWindow.h"
#include "ui/UiUtil.h"
#include "ui/WindowMgr.h"

using engine::Node;

FlyRewardProxy::FlyRewardProxy(Node* node) : ItemGO(node) {
    spawnPos = glm::vec3(4.0f, 0.0f, Z_POS) + offsetPos;
    repePos = glm::vec3(2.0f, 3.0f, Z_POS) + offsetPos;
    posList = {glm::vec3(2, 3, 99) + offsetPos, glm::vec3(0, 0, 100) + offsetPos,
               glm::vec3(2, -3, 99) + offsetPos};
    ui::SetActive(node, false);
}

void FlyRewardProxy::OnOpen() {
    ui::SetActive(ItemGO, false);
    ui::OnClick(ItemGO, "Button", [this] { OnRewardClick(); });
    m_subscriptions.Add<&FlyRewardProxy::OnShowFlyReward>(SendType::ShowFlyReward, this);
}

void FlyRewardProxy::OnClose() {
    m_subscriptions.Clear();
}

void FlyRewardProxy::OnRewardClick() {
    Hide();
    FlyRewardWindow::OpenWindow(curRewardType, reward);
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    StopAnim();
    ui::SetActive(ItemGO, false);
}

void FlyRewardProxy::StopAnim() {
    moveTW.Kill();
    repeTW.Kill();
}

void FlyRewardProxy::Show() {
    const FactoryMgr& factories = FactoryMgr::Instance();
    // Without income a coin reward would be worth nothing, so no bonus appears; Update tries again
    // while IsShowFly is set.
    if (!(factories.FactoriesPerSecondIncome > 0.0) || !ItemGO)
        return;
    Reset();
    // Coin is not removed below, so there is at least one entry to draw from.
    std::vector<FlyRewardType> candidates{FlyRewardType::Coin, FlyRewardType::Boost,
                                          FlyRewardType::AutoCollect};
    if (factories.AutoCollect)
        std::erase(candidates, FlyRewardType::AutoCollect);
    if (factories.BoostOpen)
        std::erase(candidates, FlyRewardType::Boost);
    curRewardType = candidates[static_cast<size_t>(
        engine::Random::Shared().Range(0, static_cast<int>(candidates.size())))];
    const char* model = "Bonus_3";
    if (curRewardType == FlyRewardType::Boost) {
        model = "Bonus_2";
    } else if (curRewardType == FlyRewardType::AutoCollect) {
        reward = 0.0;
        model = "Bonus_1";
    } else {
        // 300 seconds of income: 10 per second gives 3000.
        reward = factories.FactoriesPerSecondIncome * 300.0;
    }
    if (Node* fly = ItemGO->Find("Button/fly"))
        for (size_t i = 0; i < fly->ChildCount(); ++i)
            fly->Child(i)->SetActive(fly->Child(i)->Name() == model);
    ItemGO->SetActive(true);
}

void FlyRewardProxy::Reset() {
    StopAnim();
    RandomPos();
    ItemGO->SetLocalPosition(ToUi(spawnPos));
    isRecycle = false;
    dir = 1;
    startTime = engine::Time::GameTime();
    moveTW = engine::Tweens::LocalMove(ItemGO, ToUi(repePos), 2.0f)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([this] { RepeMove(); });
}

void FlyRewardProxy::RandomPos() {
    for (int tries = 0; tries < 16; ++tries) {
        const glm::vec3 pick =
            posList[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(posList.size())))];
        // repePos is stored unmirrored, as an exact copy of a posList entry, so this comparison
        // can tell a repeat; after 16 repeats the old target is kept.
        if (pick != repePos) {
            repePos = pick;
            return;
        }
    }
}

std::vector<glm::vec3> FlyRewardProxy::GetMovePath(const glm::vec3& start, const glm::vec3& end,
                                                   int n) const {
    std::vector<glm::vec3> points;
    points.reserve(static_cast<size_t>(n));
    points.push_back({start.x, start.y * 1.2f, start.z});
    // From (2, 2) to (-2, -1) with n = 5, x moves by -0.8 a point. The path starts at (2, 2.4),
    // and the inner points swing around that height by 0.05 to 0.15, odd ones up and even ones
    // down. The last point is then replaced by the exact end.
    for (int i = 1; i < n; ++i) {
        const float r = (i % 2 == 1) ? engine::Random::Shared().Range(0.05f, 0.15f)
                                     : engine::Random::Shared().Range(-0.15f, -0.05f);
        points.push_back(
            {points.back().x + (end.x - start.x) / static_cast<float>(n), start.y * 1.2f + r, Z_POS});
    }
    points.back() = end;
    return points;
}

void FlyRewardProxy::MoveAlong(const std::vector<glm::vec3>& path, float time) {
    std::vector<glm::vec3> ui;
    for (const glm::vec3& p : path)
        ui.push_back(ToUi(p));
    engine::PathOptions options;
    options.type = engine::PathType::CatmullRom;
    moveTW = engine::Tweens::LocalPath(ItemGO, ui, time, options).SetEase(engine::Ease::InOutQuad);
}

void FlyRewardProxy::RepeMove() {
    RandomPos();
    dir = -dir;
    const glm::vec3 from = ItemGO->LocalPosition() / HUD_UNIT;
    MoveAlong(GetMovePath(from, {repePos.x * static_cast<float>(dir), repePos.y, repePos.z}, 5), ANIM_TIME);
    // The next leg starts 7 s after this one, when the 4 s move is over, so replacing moveTW then
    // drops no running tween.
    repeTW = engine::Tweens::DelayedCall(ANIM_TIME + WAIT_TIME, [this] { RepeMove(); }).SetLink(ItemGO);
}

void FlyRewardProxy::Update() {
    if (!ItemGO)
        return;
    if (BoostMgr::Instance().IsShowFly && !ItemGO->ActiveSelf()) {
        if (moveTW && repeTW)
            ItemGO->SetActive(true);
        else
            Show();
    }
    if (ItemGO->ActiveSelf() && !isRecycle && engine::Time::GameTime() - startTime >= REWARD_DISAPPEAR_TIME) {
        // Marks the exit as begun; without it each later Update would start the exit path anew.
        // The bonus leaves on its present side: with dir at -1 it heads for x = -4.
        isRecycle = true;
        StopAnim();
        const glm::vec3 from = ItemGO->LocalPosition() / HUD_UNIT;
        MoveAlong(GetMovePath(from, {spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z}, 5), 2.0f);
        moveTW.OnComplete([this] { Hide(); });
    }
}

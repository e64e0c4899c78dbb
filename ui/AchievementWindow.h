#pragma once
// The achievements of this world (and, early on, of the next ones) in a recycling list: progress,
// reward and a claim button per row; a claim shows the panel with the profit won.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Node;
class Text;
class Image;
class ScrollList;
} // namespace engine
class AchievementData;
class AchievementWindow;

class AchievementView {
public:
    AchievementView(engine::Node* node, AchievementWindow* owner);
    void SetData(AchievementData* data);
    void Refresh();
    void OnGetClick();

    engine::Node* go = nullptr;
    AchievementData* data = nullptr;
    FactoryType factoryType = FactoryType::Wood;

private:
    AchievementWindow* m_owner;
    int m_shownIndex = -1;
};

class AchievementWindow : public BaseWindowWrapper<AchievementWindow> {
public:
    static constexpr const char* TEMPLATE = "ui/Win_AchievementWindow";
    static constexpr const char* ROW_PATH = "Root/BG/achievementBg/Scroll/achievements/achievement";
    static constexpr const char* REWARD_FORMAT = "Reward: {0} profit X{1}";

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnUpdate() override;
    void InitMsg() override;
    void ClearMsg() override;
    void ShowComplete(FactoryType type, float profit);
    void RefreshRows();
    void OnProgress(MsgArgs) { RefreshRows(); }
    void OnOKClick();

    std::vector<AchievementData*> dataList;
    engine::ScrollList* scroll = nullptr;
    engine::Node* complete = nullptr;
    std::map<engine::Node*, std::unique_ptr<AchievementView>> views;

private:
    Subscriptions m_subscriptions;
    bool m_scrollTopNextFrame = false;
};

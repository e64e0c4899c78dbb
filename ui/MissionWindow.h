#pragma once
// The three mission slots: a row per slot with its text, progress and diamond reward; collecting
// slides the row out and the refilled mission in.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "engine/tween/TweenHandle.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine
class MissionInfo;

class MissionView {
public:
    static constexpr float offsetBgX = 750.0f;
    static constexpr float SLIDE_TIME = 0.5f;

    explicit MissionView(engine::Node* node);
    void SetData(MissionInfo* info);
    void Refresh();
    void Clear();
    void OnCollectClick();
    // Slides the row out to the right; `done` runs when it is out.
    void SlideOut(std::function<void()> done);
    bool IsSliding() const { return tweener.IsActive(); }

    engine::Node* go = nullptr;
    engine::Node* bg = nullptr;
    engine::Text* txtDesc = nullptr;
    engine::Image* fill = nullptr;
    engine::Node* btnCollect = nullptr;
    engine::Text* txtCount = nullptr;
    engine::Node* unactive = nullptr;
    MissionInfo* info = nullptr;
    bool slideIn = false;
    engine::TweenHandle tweener;
};

class MissionWindow : public BaseWindowWrapper<MissionWindow> {
public:
    static constexpr const char* TEMPLATE = "ui/Win_MissionWindow";
    static constexpr const char* ROW_PATH = "Root/BG/missions/mission";

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnBack() override;
    void RefreshList();
    void OnMissionValueChange(MsgArgs) { RefreshList(); }
    void OnMissionComplete(MsgArgs args);

    engine::Node* viewPrefab = nullptr;
    std::vector<std::unique_ptr<MissionView>> viewList;
    bool inAnim = false;

private:
    Subscriptions m_subscriptions;
};

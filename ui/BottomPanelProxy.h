#pragma once
// The main screen's bottom panel: collect, research, shop, missions, achievements, and the
// buttons that switch to the next or previous factory with the next factory's unlock card.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine

class BottomPanelProxy {
public:
    explicit BottomPanelProxy(engine::Node* node);
    void OnOpen();
    void OnClose();
    void ShowBtn(bool isShow);

    void RefreshAll();
    void RefreshAchTip();
    void RefreshMissionTip();
    void RefreshFactoryCoin();
    void RefreshWorldBtns();

    void OnCollectClick();
    void OnNextClick();
    void OnPreClick();
    void OnUnlockClick();

    void OnAchChange(MsgArgs) { RefreshAchTip(); }
    void OnMissionTip(MsgArgs) { RefreshMissionTip(); }
    void OnFloorUnlock(MsgArgs) { RefreshWorldBtns(); }
    void OnFactoryChange(MsgArgs);
    void OnFactoryCoinChange(MsgArgs) { RefreshFactoryCoin(); }
    void OnUnlockAllView(MsgArgs);
    void OnShowNextWorld(MsgArgs);

    engine::Node* ItemGO = nullptr;
    engine::Node* btnNext = nullptr;
    engine::Node* btnPre = nullptr;
    engine::Text* txtCoin = nullptr;
    engine::Text* txtAchTip = nullptr;
    engine::Text* txtMissionTip = nullptr;
    engine::Node* achTipTR = nullptr;
    engine::Node* missionTipTR = nullptr;
    engine::Node* newWorld = nullptr;
    engine::Image* imgWorld = nullptr;
    engine::Node* imgWorldLock = nullptr;
    engine::Text* txtUnlockCost = nullptr;
    bool IsShowNewWorld = false;

private:
    Subscriptions m_subscriptions;
};

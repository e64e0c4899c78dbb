#pragma once
// The level-up view of one hired CEO, opened from its portrait in the CEO window: the skill
// effects now and at the next level side by side, and the level-up for its diamond price.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine
class CEOInfo;

class CEOUpgradeWindow : public BaseWindowWrapper<CEOUpgradeWindow> {
public:
    // Opens the view for a hired CEO; an unhired one (level 0) has nothing to level.
    static void OpenWindow(CEOInfo* info);
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnRefresh(MsgArgs objs);
    void Refresh();
    void OnUpgradeClick();

    engine::Text* txtTitle = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtLv = nullptr;
    engine::Text* txtLvNext = nullptr;
    engine::Node* imgArrow = nullptr;
    engine::Node* now = nullptr;
    engine::Node* next = nullptr;
    engine::Text* txtNow = nullptr;
    engine::Text* txtNext = nullptr;
    engine::Node* txtMax = nullptr;
    engine::Node* btnUpgrade = nullptr;
    engine::Text* txtCost = nullptr;
    CEOInfo* ceoInfo = nullptr;

private:
    Subscriptions m_subscriptions;
};

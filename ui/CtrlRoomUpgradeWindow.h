#pragma once
// The control room: two rows, the harvester platform and the saw, each with its level, icon and
// upgrade button.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
}
class FactoryInfo;

class CtrlRoomUpgradeView {
public:
    CtrlRoomUpgradeView(engine::Node* node, CtrlRoomType type);
    virtual ~CtrlRoomUpgradeView() = default;
    void SetData(FactoryInfo* factory);
    void Refresh();
    virtual void OnUpgradeClick();
    // The harvester icon's number for a level: 1 to 4 by fives up to 15, then by tens.
    static int HarvesterIconStep(int level);

    FactoryInfo* factoryInfo = nullptr;
    CtrlRoomType RoomType;
    engine::Node* go = nullptr;
    bool canUpgrade = true;
};

class CtrlRoomUpgradeWindow : public BaseWindowWrapper<CtrlRoomUpgradeWindow> {
public:
    std::vector<std::unique_ptr<CtrlRoomUpgradeView>> viewList;
    bool canClose = true;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;
    void OnBack() override { OnCloseClick(); }
    void OnCloseClick();
    void OnGoldChange(MsgArgs);

private:
    Subscriptions m_subscriptions;
};

#pragma once
// The research window: the Common upgrades (paid in cash) and the Epic ones (diamonds) in two
// tabs, each a recycling scroll list of UpgradeView rows.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Node;
class ScrollList;
} // namespace engine
class UpgradeInfo;
class UpgradeWindow;

// One row: name, description, level, progress, price and the free-level ad button.
class UpgradeView {
public:
    void SetData(engine::Node* itemGO, UpgradeInfo* info);
    void Refresh();
    void ClearData();
    void OnUpgradeClick();
    void OnFreeClick();

    engine::Node* ItemGO = nullptr;
    UpgradeInfo* upgradeInfo = nullptr;
    bool canUpgrade = false;
    bool isMax = false;

private:
    bool m_bound = false;
};

class UpgradePanelProxy {
public:
    UpgradePanelProxy(engine::Node* node, engine::Node* tab, UpgradeType type, UpgradeWindow* owner);
    void SetData();
    void ClearData();
    void RefreshList();
    void Show(UpgradeType type);

    engine::Node* ItemGO = nullptr;
    engine::Node* btnTitle = nullptr;
    UpgradeType upgradeType;
    engine::ScrollList* circularScroll = nullptr;
    std::map<engine::Node*, std::unique_ptr<UpgradeView>> viewList;
    std::vector<UpgradeInfo*> infoList;

private:
    UpgradeWindow* m_owner;
};

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
public:
    static constexpr const char* ROW_TEMPLATE = "ui/Prefab/UpgradeRow";

    std::unique_ptr<UpgradePanelProxy> common, epic;
    UpgradeType upgradeType = UpgradeType::Common;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void ChangeUpgradeType(UpgradeType type);

    void OnGoldChange(MsgArgs);
    void OnDiamondChange(MsgArgs);
    void OnResearchRefresh(MsgArgs);

private:
    Subscriptions m_subscriptions;
};

#pragma once
// One floor's machine: its income, machine time and work speed, its level and step stars, and
// the upgrade button with three buy modes (one level, ten levels, as many as the cash pays for),
// each showing its total price. Next and previous step through the factory's floors.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine
class FactoryInfo;
class FloorInfo;

enum class BuyMode { One = 0, Ten = 1, Max = 2 };

class MachineUpgradeWindow : public BaseWindowWrapper<MachineUpgradeWindow> {
public:
    FactoryInfo* curFactory = nullptr;
    FloorInfo* curFloor = nullptr;
    int index = 1;
    int maxCount = 1;
    bool canClose = true;
    BuyMode buyMode = BuyMode::One;
    std::vector<engine::Node*> starList;

    // Remembers the floor position (1-based) and opens the window.
    static void OpenWindow(int index);

    // Levels the current mode buys and their total price; zero levels at the maximum.
    int LevelsToBuy() const;
    double PriceToBuy() const;
    void SetBuyMode(BuyMode mode);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnBack() override { OnCloseClick(); }

    void Refresh();
    void OnUpgradeClick();
    void OnAdsClick();
    void OnNextClick(int step);
    void OnCloseClick();
    void OnGoldChange(MsgArgs) { Refresh(); }

    // "2.2/s" and "54%": the machine-time and work-speed texts of a floor level.
    static std::string MachineTimeText(int level);
    static std::string WorkSpeedText(int level);

private:
    Subscriptions m_subscriptions;
    engine::Node* m_root = nullptr;
};

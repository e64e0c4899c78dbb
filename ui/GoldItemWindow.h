#pragma once
// The treasure chest from the tip column: sold at once for cash sized to the income (three times a
// cash gift's), drawn when the window opens.

#include "ui/BaseWindowWrapper.h"

namespace engine {
class Node;
}
class TipInfo;
class TipGiftInfo;

class GoldItemWindow : public BaseWindowWrapper<GoldItemWindow> {
public:
    static void OpenWindow(TipInfo* info, int factoryID);
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void Refresh();
    void OnSellClick();

    engine::Node* btnSell = nullptr;
    TipGiftInfo* tipGiftInfo = nullptr;
    int factoryID = 0;
    double reward = 0.0;
};

#pragma once
// A cash gift from the tip column: collect it plain (offered after two seconds) or ten times over
// for a rewarded ad. The amount is drawn from the income when the window opens.

#include "meta/TipGiftInfo.h"
#include "ui/TipInfoWindow.h"

class TipGiftWindow : public TipInfoWindow<TipGiftWindow> {
public:
    static constexpr float OK_DELAY = 2.0f;

    static void OpenWindow(TipInfo* info);
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnUpdate() override;
    void Refresh() override;
    void OnOKClick() override;
    void OnADClick();
    void CollectReward(float mul);

    TipGiftInfo* tipGiftInfo = nullptr;
    engine::Node* btnAD = nullptr;
    double reward = 0.0;
    float adMul = TipGiftInfo::AD_MUL;
    float okDelay = 0.0f;
};

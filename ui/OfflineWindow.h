#pragma once
// The offline earnings payout: the plain amount on "Collect", doubled for a rewarded ad, tripled
// for 50 diamonds. Each payout flies twenty coins to the cash counter.

#include "ui/BaseWindowWrapper.h"

#include <cstdint>

namespace engine {
class Text;
}

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    static constexpr int FLY_COINS = 20;

    engine::Text* txtCount = nullptr;
    engine::Text* txtCost = nullptr;
    int diamondCost = 50;
    double reward = 0.0;

    // Pays for `offlineTime` seconds at the factories' income; nothing opens when that is not positive.
    static void OpenWindow(int64_t offlineTime);

    void InitCtrl() override;
    void OnCloseClick() { Collect(1); }
    void SuccessAD() { Collect(2); }
    void OnDiamondClick();
    void Collect(int mul);
    // Any way out pays the plain amount: the earnings were already counted as received.
    void OnBack() override { Collect(1); }
};

/*
 * Works out what a wheel segment is worth and pays it into the wallet, with coin prizes scaling
 * with the current income and diamond prizes fixed by the row.
 */
#include "meta/SpinInfo.h"

#include "config/RefSpin.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/Money.h"

double SpinInfo::GetRewardValue() const {
    switch (refSpin->RewardType) {
    case RewardType::Coin:
        // Saturates like every amount: a late income times the seconds can leave the double range.
        return Money::Finite(FactoryMgr::Instance().FactoriesPerSecondIncome * refSpin->Value);
    case RewardType::Item:
        return 1.0;
    case RewardType::Diamond:
        return refSpin->Value;
    }
    return 0.0;
}

// The coin amount is computed anew here, so it can differ from a value read earlier if the income
// has changed since.
void SpinInfo::GetReward() const {
    switch (refSpin->RewardType) {
    case RewardType::Coin:
        CurrencyMgr::Instance().AddCoin(GetRewardValue());
        break;
    case RewardType::Diamond:
        CurrencyMgr::Instance().AddDiamond(GetRewardValue());
        break;
    case RewardType::Item:
        break;
    }
}

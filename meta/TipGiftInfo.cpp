#include "meta/TipGiftInfo.h"

#include "config/RefTipGift.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "meta/TipGift.h"
#include "services/MyAdManager.h"

TipGiftInfo::TipGiftInfo(TipGift& group, const RefTipGift& row)
    : TipInfo(TipType::Gift), tipGift(&group), refTipGift(&row) {}

void TipGiftInfo::Recycle() {
    canUse = true;
    tipGift->ChangeShowCount(-1);
}

TipGiftType TipGiftInfo::GiftType() const {
    return refTipGift->TipGiftType;
}

std::string TipGiftInfo::GetIconStr(bool /*isBtnIcon*/, int /*factoryID*/) const {
    return GiftType() == TipGiftType::GoldProduct ? "treasure" : "chest_16";
}

double TipGiftInfo::GetRewardCount() const {
    const int seconds = ToolMgr::Range(MIN_REWARD_SECONDS, MAX_REWARD_SECONDS);
    const double mul = GiftType() == TipGiftType::GoldProduct ? GOLD_PRODUCT_MUL : CASH_MUL;
    return FactoryMgr::Instance().FactorysPerSecondIncome * seconds * mul;
}

void TipGiftInfo::CollectReward(double reward, float mul) const {
    CurrencyMgr::Instance().AddCoin(reward * static_cast<double>(mul));
}

void TipGiftInfo::CollectWithAd(double reward, std::function<void()> done) const {
    // Tips live as long as the manager, so the reward may arrive frames later.
    MyAdManager::Instance().ShowRewardAD(AdType::TipGift, [this, reward, done = std::move(done)] {
        CollectReward(reward, AD_MUL);
        if (done)
            done();
    });
}

void TipGiftInfo::Sell(double reward) const {
    CurrencyMgr::Instance().AddCoin(reward);
    MyAdManager::Instance().ShowInterstitialAD();
}

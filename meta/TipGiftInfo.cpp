#include "meta/TipGiftInfo.h"

#include "config/RefTipGift.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/Money.h"
#include "engine/core/Log.h"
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
    // Late incomes times the seconds can leave the double range: the gift saturates instead.
    return Money::Finite(FactoryMgr::Instance().FactoriesPerSecondIncome * seconds * mul);
}

void TipGiftInfo::CollectReward(double reward, float mul) const {
    CurrencyMgr::Instance().AddCoin(Money::Finite(reward * static_cast<double>(mul)));
}

bool TipGiftInfo::CollectWithAd(double reward, std::function<void()> done) const {
    // An ad for a gift of nothing would cost the player a view (and a daily ad) for no reward.
    if (!(reward > 0.0)) {
        engine::Log::Info("TipGift: no income yet, the tenfold gift is not offered");
        return false;
    }
    // Tips live as long as the manager, so the reward may arrive frames later.
    MyAdManager::Instance().ShowRewardAD(AdType::TipGift, [this, reward, done = std::move(done)] {
        CollectReward(reward, AD_MUL);
        if (done)
            done();
    });
    return true;
}

void TipGiftInfo::Sell(double reward) const {
    CurrencyMgr::Instance().AddCoin(reward);
    MyAdManager::Instance().ShowInterstitialAD();
}

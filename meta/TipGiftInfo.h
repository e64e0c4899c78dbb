#pragma once
// A gift tip: a cash gift (collected plain or tenfold for a rewarded ad) or a treasure chest (sold
// for cash). Gifts are never marked used when shown: the same row may be on screen twice.

#include "config/RefEnums.h"
#include "meta/TipInfo.h"

#include <functional>

class RefTipGift;
class TipGift;

class TipGiftInfo : public TipInfo {
public:
    static constexpr int MIN_REWARD_SECONDS = 10;
    static constexpr int MAX_REWARD_SECONDS = 30; // excluded
    static constexpr double GOLD_PRODUCT_MUL = 3.0;
    static constexpr double CASH_MUL = 0.3;
    static constexpr float AD_MUL = 10.0f;

    TipGiftInfo(TipGift& group, const RefTipGift& row);

    void Use() override {}
    void Recycle() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;

    TipGiftType GiftType() const;
    // Seconds of the whole income, 10 to 29 drawn at random, times 3 for a chest and 0.3 for cash.
    double GetRewardCount() const;

    // The gift window's collect: `reward` times `mul` into the wallet.
    void CollectReward(double reward, float mul) const;
    // The gift window's ad button: the tenfold reward once a TipGift ad was watched; `done` follows it.
    // A gift of nothing asks for no ad: false, nothing shown.
    bool CollectWithAd(double reward, std::function<void()> done = {}) const;
    // The treasure chest's sale: the reward into the wallet, then an interstitial.
    void Sell(double reward) const;

    TipGift* tipGift;
    const RefTipGift* refTipGift;
};

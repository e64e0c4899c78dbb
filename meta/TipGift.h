#pragma once
// The gift group: a cash gift every two minutes (the first one always, ten seconds later than the
// rest; later ones by a coin toss) and a treasure chest every three minutes, less with the
// treasure research. Both timers rest while two gifts are on screen and restart from zero when
// the limit is reached.

#include "config/RefEnums.h"
#include "meta/TipGroup.h"

class TipGiftInfo;

class TipGift : public TipGroup {
public:
    static constexpr float BASE_GIFT_TIME = 120.0f;
    static constexpr float FIRST_GIFT_DELAY = 10.0f;
    static constexpr float BASE_GOLD_TIME = 180.0f;
    // One unit of treasure research profit takes 50 seconds off the chest timer.
    static constexpr float GOLD_PROFIT_STEP = -0.02f;
    // However much research there is, chests never come faster than this.
    static constexpr float MIN_GOLD_TIME = 10.0f;
    static constexpr double LATER_GIFT_CHANCE = 0.5;

    void InitDic() override;
    void m_Update() override;
    // The cash gift.
    void RandomTip() override;
    // The treasure chest.
    void RandomGold();
    void ChangeShowCount(int count) override;

    // The first gift tip whose row has that type, or none.
    TipGiftInfo* GetGiftTip(TipGiftType type) const;

    float curTime = 0.0f;
    float giftTime = 0.0f;
    float baseGiftTime = BASE_GIFT_TIME;
    float curGoldTime = 0.0f;
    float goldTime = 0.0f;
    float baseGoldTime = BASE_GOLD_TIME;
    bool firstGift = true;
};

/*
 * Runs two independent countdowns, one for cash gifts and one for treasure chests, and announces a
 * gift when one elapses. InitDic creates the tips and sets the first intervals, then m_Update
 * advances the timers each frame while there is room on screen. Showing a gift raises the shared
 * show count, and recycling it lowers the count again.
 */
#include "meta/TipGift.h"

#include "config/CompositeFormat.h"
#include "config/RefTipGift.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "meta/TipGiftInfo.h"

#include <cmath>

void TipGift::InitDic() {
    infoList.clear();
    for (const RefTipGift& row : RefTipGift::cacheMap)
        infoList.push_back(std::make_unique<TipGiftInfo>(*this, row));
    curTime = 0.0f;
    curGoldTime = 0.0f;
    goldTime = baseGoldTime;
    // The first interval is 120 + 10 = 130 seconds; m_Update drops it to 120 once it has elapsed.
    giftTime = baseGiftTime + FIRST_GIFT_DELAY;
}

void TipGift::m_Update() {
    const float dt = engine::Time::DeltaTime();
    if (curShowCount < maxShowCount) {
        curTime += dt;
        if (curTime >= giftTime) {
            curTime = 0.0f;
            giftTime = baseGiftTime;
            RandomTip();
        }
    }
    // Checked again: the cash gift may just have filled the column.
    if (curShowCount < maxShowCount) {
        curGoldTime += dt;
        if (curGoldTime >= goldTime) {
            curGoldTime = 0.0f;
            RandomGold();
        }
    }
    for (const auto& tip : infoList)
        tip->m_Update();
}

void TipGift::RandomTip() {
    const double chance = firstGift ? 1.0 : LATER_GIFT_CHANCE;
    const double r = engine::Random::Shared().Value();
    // A lost toss asks for type None, which yields no tip unless a row has that type. The timer
    // has already restarted, so the next try is a full interval away.
    TipGiftInfo* tip = GetGiftTip(r <= chance ? TipGiftType::Cash : TipGiftType::None);
    if (!tip)
        return;
    firstGift = false;
    ChangeShowCount(1);
    SendShowTip(tip);
}

void TipGift::RandomGold() {
    // The step is negative, so profit shortens the wait: a profit of 1 gives 180 - 50 = 130
    // seconds, and 4 would give -20, raised to 10. It is worked out when a chest falls due, so new
    // research affects only the following interval.
    goldTime = baseGoldTime + UpgradeMgr::Instance().GetProfit(ProfitType::GoldProduct) / GOLD_PROFIT_STEP;
    if (!std::isfinite(goldTime) || goldTime < MIN_GOLD_TIME) {
        engine::Log::Error(FormatComposite("TipGift.RandomGold: chest timer of {0} s kept at {1} s",
                                           {FormatArg(goldTime), FormatArg(MIN_GOLD_TIME)}));
        goldTime = MIN_GOLD_TIME;
    }
    TipGiftInfo* tip = GetGiftTip(TipGiftType::GoldProduct);
    if (!tip)
        return;
    ChangeShowCount(1);
    SendShowTip(tip);
}

void TipGift::ChangeShowCount(int count) {
    TipGroup::ChangeShowCount(count);
    if (curShowCount >= maxShowCount) {
        curTime = 0.0f;
        curGoldTime = 0.0f;
    }
}

TipGiftInfo* TipGift::GetGiftTip(TipGiftType type) const {
    for (const auto& tip : infoList) {
        // The cast holds because InitDic fills the list with TipGiftInfo objects only.
        auto* gift = static_cast<TipGiftInfo*>(tip.get());
        if (gift->GiftType() == type)
            return gift;
    }
    return nullptr;
}

/*
 * Prices, sells and saves the levels of one research row. The level is the state that changes
 * here: construction reads it from the save, and upgrades and resets go through Lv(int), which
 * writes it back. CanUpgrade compares GetCost with the matching balance, and Upgrade pays that
 * cost, raises the level and tells listeners. GetCost asks UpgradeMgr for the research discount,
 * which is summed from item levels, so a level gained in one item can make others cheaper.
 */
#include "economy/UpgradeInfo.h"

#include "config/RefLanguage.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyText.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include "save/SaveFormat.h"
#include <algorithm>

#include <cmath>
#include <limits>

namespace {

constexpr double MAX_COST = std::numeric_limits<double>::max();
// Floors per factory: a Common item's price starts ten powers of ten higher with every factory of
// the worlds before its own.
constexpr int MAX_FLOOR_COUNT = 10;
// Past this many powers of ten a price is beyond every balance anyway; stop before the exponent
// overflows the integer it is truncated to.
constexpr float MAX_COST_EXPONENT = 400.0f;

} // namespace

UpgradeInfo::UpgradeInfo(const RefUpgrade& row) : refUpgrade(&row) {
    InitData();
}

std::string UpgradeInfo::SaveKey() const {
    return std::to_string(refUpgrade->Index) + "_UpgradeLv";
}

void UpgradeInfo::Lv(int value) {
    m_Lv = value;
    LocalSave::SetInt(SaveKey(), m_Lv);
}

void UpgradeInfo::InitData() {
    // A negative Max in the table counts as 0, so the upper bound handed over is never below the
    // lower one.
    m_Lv = StoredValue::ReadInt(SaveKey(), m_Lv, 0, refUpgrade ? std::max(refUpgrade->Max, 0) : 0);
}

// At or above, because Lv(int) stores what it is given without testing it against Max.
bool UpgradeInfo::IsMax() const {
    return m_Lv >= refUpgrade->Max;
}

float UpgradeInfo::GetLvProgress() const {
    if (refUpgrade->Max == 0)
        return 1.0f; // an item without levels is complete
    return static_cast<float>(m_Lv) / static_cast<float>(refUpgrade->Max);
}

bool UpgradeInfo::CanUpgrade() const {
    if (m_Lv >= refUpgrade->Max)
        return false;
    switch (refUpgrade->UpgradeType) {
    case UpgradeType::Epic:
        return CurrencyMgr::Instance().Diamond() >= GetCost();
    case UpgradeType::Common: {
        // An item whose world has no row cannot be priced, so it is never for sale.
        if (!RefWorld::cacheMap.Contains(refUpgrade->WorldID))
            return false;
        return CurrencyMgr::Instance().Gold() >= GetCost();
    }
    }
    return false;
}

double UpgradeInfo::GetCost() const {
    double cost = 0.0;
    switch (refUpgrade->UpgradeType) {
    case UpgradeType::Epic:
        // Linear growth: a BaseCost of 100 and a GrindRate of 50 make 100 + 50 x 3 = 250 diamonds
        // at level 3.
        cost = static_cast<double>(static_cast<float>(refUpgrade->BaseCost) +
                                   refUpgrade->GrindRate * static_cast<float>(m_Lv));
        break;
    case UpgradeType::Common: {
        const RefWorld* world = RefWorld::GetRef(refUpgrade->WorldID);
        if (!world) {
            engine::Log::Error("UpgradeInfo: research " + std::to_string(refUpgrade->Index) +
                               " names no world, it cannot be priced");
            return MAX_COST;
        }
        // The whole part of x becomes a power of ten and its fraction f a factor 1 + f. With a
        // GrindRate of 1, level 0 gives x = 0.86 and level 1 gives 1.72. In a world that starts at
        // factory 1 the price before discount is then 1.86 x BaseCost at level 0 and 10 x 1.72 =
        // 17.2 x BaseCost at level 1.
        float x = 0.43f * static_cast<float>(m_Lv + 1) * refUpgrade->GrindRate;
        x = x + x;
        // The negated test also catches NaN, which must not reach the cast to int.
        if (!(x < MAX_COST_EXPONENT))
            return MAX_COST;
        const int n = static_cast<int>(x);
        const float f = std::fmod(x, 1.0f);
        // A share of the price: 0.25 takes a quarter off. GetProfit reads levels, not prices, so
        // this call cannot recurse.
        const double researchCost = UpgradeMgr::Instance().GetProfit(ProfitType::ResearchCost);
        cost = std::pow(10.0, n) *
               (std::pow(10.0, MAX_FLOOR_COUNT * (world->StartFactory - 1)) * refUpgrade->BaseCost) *
               (1.0 + static_cast<double>(f)) * (1.0 - researchCost);
        break;
    }
    default:
        return 0.0;
    }
    // A price never pays out (a research discount of 100 % or more) and never overflows.
    if (std::isnan(cost) || cost < 0.0)
        return 0.0;
    // Exponents from 309 to 399 pass the earlier limit but make pow return infinity, which is
    // capped here.
    return cost > MAX_COST ? MAX_COST : cost;
}

float UpgradeInfo::GetProfit(int _lv) const {
    return refUpgrade->Profit * static_cast<float>(_lv == 0 ? m_Lv : _lv);
}

std::string UpgradeInfo::GetProfitStr(int _lv) const {
    const float v = GetProfit(_lv);
    // Percentage effects store Profit as a fraction: 0.05 per level at level 3 shows as 15. The
    // effects in minutes show v itself.
    const float percent = 100.0f * v;
    switch (refUpgrade->ProfitType) {
    case ProfitType::ConveyorSpeed:
    case ProfitType::ProductPrice:
    case ProfitType::Efficiency:
    case ProfitType::Revenue:
    case ProfitType::GoldProduct:
        return EconomyText::Join({"+", SaveFormat::FormatWhole(percent), "%"});
    case ProfitType::AutoCollectTime:
    case ProfitType::BoostTime:
        return EconomyText::Join({"+", EconomyText::FormatFloat(v), " ", RefLanguage::GetValue("min")});
    case ProfitType::ResearchCost:
        return EconomyText::Join({"-", EconomyText::FormatFloat(percent), "%"});
    case ProfitType::FreeCash:
        return EconomyText::Join({"+", EconomyText::FormatFloat(percent), "%"});
    }
    return "";
}

void UpgradeInfo::Upgrade(bool isFree) {
    if (!isFree) {
        if (refUpgrade->UpgradeType == UpgradeType::Epic)
            CurrencyMgr::Instance().MinusDiamond(GetCost());
        else if (refUpgrade->UpgradeType == UpgradeType::Common)
            CurrencyMgr::Instance().MinusCoin(GetCost());
    }
    // The level rises only after payment, since GetCost depends on it, and the message goes last
    // so that a listener reads the new level.
    Lv(m_Lv + 1);
    Send::SendMsg(SendType::ResearchRefresh);
}

bool UpgradeInfo::IsUnLock() const {
    return refUpgrade->WorldID == 0 || refUpgrade->WorldID == UpgradeMgr::CurWorldID();
}

int UpgradeInfo::CanFreeUpgradeCount() const {
    // CanUpgrade is also false at Max, so IsMax is tested separately to keep finished items out of
    // the count.
    return IsUnLock() && !IsMax() && !CanUpgrade() ? 1 : 0;
}

// Rereads the save and erases nothing; Reset is the one that writes level 0.
void UpgradeInfo::ResetAll() {
    InitData();
}

void UpgradeInfo::Reset() {
    Lv(0);
}

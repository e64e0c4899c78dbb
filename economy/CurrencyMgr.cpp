/*
 * Keeps the two balances, loaded by Init and then changed through one setter per currency. The Add
 * and Minus operations check the amount and compute the new balance; the setters round it, save it
 * and announce it, in that order. Handlers of the change messages therefore read a balance that is
 * already stored. For cash, the mission report goes out after GoldChange.
 */
#include "economy/CurrencyMgr.h"

#include "config/RefEnums.h"
#include "core/Send.h"
#include "economy/Money.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "save/StoredValue.h"

#include <cmath>
#include <string>

using engine::Log;

namespace {

// A saved balance: text that does not parse reads as 0; a non-finite one (which the wallet never
// writes) is logged and brought back into range.
double LoadBalance(std::string_view key, std::string_view fallback) {
    const std::string text = LocalSave::GetString(key, fallback);
    double value = 0.0;
    if (!SaveFormat::TryParseDouble(text, value)) {
        Log::Error("CurrencyMgr: saved " + std::string(key) + " \"" + StoredValue::ForLog(text) +
                   "\" is not a number, reading 0");
        return 0.0;
    }
    // NaN compares false with every number, so a range check by comparison cannot be relied on to
    // catch it.
    if (std::isnan(value)) {
        Log::Error("CurrencyMgr: saved " + std::string(key) + " is NaN, reading 0");
        return 0.0;
    }
    if (std::isinf(value)) {
        Log::Error("CurrencyMgr: saved " + std::string(key) + " is infinite, reading the largest amount");
        return Money::Finite(value);
    }
    return StoredValue::ClampAmount(key, value); // a balance is never below 0
}

bool IsUsableAmount(double value, const char* operation) {
    if (std::isfinite(value))
        return true;
    Log::Error(std::string("CurrencyMgr.") + operation + ": refused a non-finite amount");
    return false;
}

} // namespace

void CurrencyMgr::Init() {
    m_gold = LoadBalance(GOLD_KEY, DEFAULT_GOLD);
    m_diamond = LoadBalance(DIAMOND_KEY, DEFAULT_DIAMOND);
}

void CurrencyMgr::Gold(double value) {
    // Two finite amounts can still add up to infinity, which the next step brings back into range.
    // NaN has no nearest amount, so it is refused and the old balance stays.
    if (std::isnan(value)) {
        Log::Error("CurrencyMgr.Gold: refused NaN, the balance stays");
        return;
    }
    value = Money::Finite(value);
    const double old = m_gold;
    m_gold = Money::RoundHalfEven(value);
    // The saved text is the balance itself, so a restart reads back exactly what was held.
    LocalSave::SetString(GOLD_KEY, SaveFormat::FormatWhole(m_gold));
    // The change is measured before rounding: 2.5 added to 10 leaves a balance of 12 but reports
    // 2.5.
    Send::SendMsg(SendType::GoldChange, {Money::Finite(value - old), m_gold});
}

void CurrencyMgr::Diamond(double value) {
    if (std::isnan(value)) {
        Log::Error("CurrencyMgr.Diamond: refused NaN, the balance stays");
        return;
    }
    m_diamond = Money::RoundHalfEven(Money::Finite(value));
    LocalSave::SetString(DIAMOND_KEY, SaveFormat::FormatWhole(m_diamond));
    Send::SendMsg(SendType::DiamondChange);
}

void CurrencyMgr::AddCoin(double value) {
    if (!IsUsableAmount(value, "AddCoin"))
        return;
    Gold(m_gold + value);
    // The missions get the amount passed in, fraction included, even where the balance rounds or
    // saturates.
    Send::SendMsg(SendType::MissionValueAdd, {MissionType::Earn, value, int32_t{0}});
}

void CurrencyMgr::MinusCoin(double value) {
    if (!IsUsableAmount(value, "MinusCoin"))
        return;
    Gold(m_gold - value);
    Send::SendMsg(SendType::MissionValueAdd, {MissionType::Spend, std::fabs(value), int32_t{0}});
}

void CurrencyMgr::AddDiamond(double value) {
    if (!IsUsableAmount(value, "AddDiamond"))
        return;
    Diamond(m_diamond + value);
}

void CurrencyMgr::MinusDiamond(double value) {
    if (!IsUsableAmount(value, "MinusDiamond"))
        return;
    Diamond(m_diamond - value);
}

#include "economy/CurrencyMgr.h"

#include "config/RefEnums.h"
#include "core/Send.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <cmath>
#include <limits>
#include <string>

using engine::Log;

namespace {

constexpr double MAX_BALANCE = std::numeric_limits<double>::max();

// Nearest whole number, a value exactly halfway going to the even neighbour (independent of the
// floating-point environment's rounding mode).
double RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// A balance that overflowed saturates at the largest double instead of becoming infinite.
double Saturate(double value) {
    if (value > MAX_BALANCE)
        return MAX_BALANCE;
    if (value < -MAX_BALANCE)
        return -MAX_BALANCE;
    return value;
}

// A saved balance: text that does not parse reads as 0; a non-finite one (which the wallet never
// writes) is logged and brought back into range.
double LoadBalance(std::string_view key, std::string_view fallback) {
    const std::string text = LocalSave::GetString(key, fallback);
    double value = 0.0;
    if (!SaveFormat::TryParseDouble(text, value)) {
        Log::Error("CurrencyMgr: saved " + std::string(key) + " \"" + text + "\" is not a number, reading 0");
        return 0.0;
    }
    if (std::isnan(value)) {
        Log::Error("CurrencyMgr: saved " + std::string(key) + " is NaN, reading 0");
        return 0.0;
    }
    if (std::isinf(value)) {
        Log::Error("CurrencyMgr: saved " + std::string(key) + " is infinite, reading the largest amount");
        return Saturate(value);
    }
    return value;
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
    if (std::isnan(value)) {
        Log::Error("CurrencyMgr.Gold: refused NaN, the balance stays");
        return;
    }
    value = Saturate(value);
    const double old = m_gold;
    m_gold = RoundHalfEven(value);
    // The saved text is the balance itself, so a restart reads back exactly what was held.
    LocalSave::SetString(GOLD_KEY, SaveFormat::FormatWhole(m_gold));
    Send::SendMsg(SendType::GoldChange, {Saturate(value - old), m_gold});
}

void CurrencyMgr::Diamond(double value) {
    if (std::isnan(value)) {
        Log::Error("CurrencyMgr.Diamond: refused NaN, the balance stays");
        return;
    }
    m_diamond = RoundHalfEven(Saturate(value));
    LocalSave::SetString(DIAMOND_KEY, SaveFormat::FormatWhole(m_diamond));
    Send::SendMsg(SendType::DiamondChange);
}

void CurrencyMgr::AddCoin(double value) {
    if (!IsUsableAmount(value, "AddCoin"))
        return;
    Gold(m_gold + value);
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

#pragma once
// The wallet: cash ("Gold") and diamonds. Every purchase, reward and refund goes through the four
// Add/Minus operations, and every change is written to the save at once and announced on the bus
// (GoldChange, DiamondChange; earning and spending cash also report to the missions).
//
// Balances are whole numbers held in doubles: amounts grow far past any integer type. They never
// become infinite or NaN: a sum past the largest double saturates there, and a change by a
// non-finite amount is refused with an error.

#include "core/Singleton.h"

#include <string_view>

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr std::string_view GOLD_KEY = "Gold";
    static constexpr std::string_view DIAMOND_KEY = "Diamond";
    static constexpr std::string_view DEFAULT_GOLD = "200";
    static constexpr std::string_view DEFAULT_DIAMOND = "0";

    // Tests build their own wallets to read a save back as a fresh start would.
    CurrencyMgr() = default;

    // Loads both balances; sends nothing.
    void Init();
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    double Gold() const { return m_gold; }
    // Rounds to a whole number (halves to even), saves, sends GoldChange [change, new balance].
    void Gold(double value);
    double Diamond() const { return m_diamond; }
    // Rounds to a whole number (halves to even), saves, sends DiamondChange (no arguments).
    void Diamond(double value);

    // Cash up by `value`, then MissionValueAdd [Earn, value, 0].
    void AddCoin(double value);
    // Cash down by `value` (the balance is not tested here), then MissionValueAdd [Spend, |value|, 0].
    void MinusCoin(double value);
    void AddDiamond(double value);
    void MinusDiamond(double value);

private:
    double m_gold = 200.0;
    double m_diamond = 0.0;
};

#pragma once
// One backpack slot: the boost items of one boost-table row the player owns.

#include <string>

class BoostMgr;
class RefBoost;

class BoostInfo {
public:
    static constexpr const char* BACKPACK_KEY_PREFIX = "BoostBackpack_";

    // Loads the saved count.
    BoostInfo(BoostMgr& owner, const RefBoost& row);

    const RefBoost* refBoost = nullptr;
    int index = 0;

    int BoostBackpack() const { return m_boostBackpack; }
    // Saves the count and sends BoostBackpackChange.
    void BoostBackpack(int value);

    // Uses `count` items (starting or lengthening the timer of the row's kind) when owned; logs
    // "Not much boost_<index>" and changes nothing otherwise.
    void Use(int count);
    // One more item.
    void Add(bool showTip);

    std::string SaveKey() const;

private:
    BoostMgr* m_owner;
    int m_boostBackpack = 0;
};

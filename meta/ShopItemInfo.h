#pragma once
// One shop offer: a time warp (the cash all factories earn in some seconds, paid at once) or a
// boost (one boost item used at once). Offers can be bought again and again.

#include <string>

class RefShop;
class ShopMgr;

enum class ShopItemState : int { InUse = 0, CanUse = 1, Lock = 2 };

class ShopItemInfo {
public:
    static constexpr const char* UNLOCK_KEY = "UnLockItemId";

    // Stores the row, then reads its state.
    ShopItemInfo(ShopMgr& owner, const RefShop& row);

    // CanUse when stored as unlocked, else Lock; InUse when it is the shop's item in use.
    void Refresh();
    // Whether the price can be paid now.
    bool CanUnLock() const;
    // The purchase. Callers test CanUnLock first; this does not. Refuses, taking nothing, an offer
    // that would grant nothing (a time warp without income says so). True when bought.
    bool UnLock();
    // What a time warp pays now: the income of Value seconds, within the finite range.
    double GetTimeWarpAmount() const;

    std::string UnlockKey() const;

    const RefShop* refShop;
    ShopItemState itemState = ShopItemState::Lock;

private:
    // Time warp: the cash of the income over Value seconds.
    void GrantTimeWarp() const;
    ShopMgr* m_owner;
};

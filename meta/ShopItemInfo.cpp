/*
 * Prices, checks and carries out the purchase of one shop row. Refresh derives the state from the
 * save and the shop's item in use, CanUnLock compares the price with the wallet, and UnLock takes
 * the price and grants the goods. Warps and boosts are paid out at once and leave no record, while
 * other kinds are stored as unlocked. UnLock does not test the wallet itself, so its caller must
 * settle that first.
 */
#include "meta/ShopItemInfo.h"

#include "config/CompositeFormat.h"
#include "config/RefLanguage.h"
#include "config/RefShop.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/Money.h"
#include "engine/core/Log.h"
#include "meta/ShopMgr.h"
#include "save/LocalSave.h"

#include <string>

ShopItemInfo::ShopItemInfo(ShopMgr& owner, const RefShop& row) : refShop(&row), m_owner(&owner) {
    Refresh();
}

// One save key per item, such as "UnLockItemId7" for ItemId 7; changing the form would lose the
// unlocks already stored.
std::string ShopItemInfo::UnlockKey() const {
    return UNLOCK_KEY + std::to_string(refShop->ItemId);
}

void ShopItemInfo::Refresh() {
    itemState = LocalSave::GetBool(UnlockKey(), false) ? ShopItemState::CanUse : ShopItemState::Lock;
    if (m_owner->UseItemId() == refShop->ItemId)
        itemState = ShopItemState::InUse;
}

// Param is a price for Gold and Diamond but a task id for Task. The item state is not consulted,
// which is what lets an offer be bought repeatedly.
bool ShopItemInfo::CanUnLock() const {
    const CurrencyMgr& wallet = CurrencyMgr::Instance();
    switch (refShop->UnLockType) {
    case UnLockType::None:
        return true;
    case UnLockType::Gold:
        return wallet.Gold() >= refShop->Param;
    case UnLockType::Diamond:
        return wallet.Diamond() >= refShop->Param;
    case UnLockType::Task:
        // No task list is part of the game, so no task is ever complete.
        engine::Log::Error("taskinfo is null:" + std::to_string(refShop->Param));
        return false;
    default:
        engine::Log::Error("not define type:" + std::string(EnumName(refShop->UnLockType)));
        return false;
    }
}

bool ShopItemInfo::UnLock() {
    // A boost offer naming no boost row would take the price and grant nothing.
    if (refShop->ItemType == ItemType::Boost && BoostMgr::Instance().GetInfo(refShop->Value) == nullptr) {
        engine::Log::Error("BoostInfo is null! shop item " + std::to_string(refShop->ItemId) +
                           " names no boost row " + std::to_string(refShop->Value) + "; nothing was taken");
        return false;
    }
    // A warp without income would take the price and pay nothing.
    if (refShop->ItemType == ItemType::TimeWarp && !(GetTimeWarpAmount() > 0.0)) {
        m_owner->ShowTip(ShopMgr::NOT_POSSIBLE_NOW);
        return false;
    }
    // Both refusals come before this point, so a refused offer costs nothing. Kinds without a
    // currency price, None and Task, take nothing here.
    if (refShop->UnLockType == UnLockType::Diamond)
        CurrencyMgr::Instance().MinusDiamond(refShop->Param);
    else if (refShop->UnLockType == UnLockType::Gold)
        CurrencyMgr::Instance().MinusCoin(refShop->Param);
    switch (refShop->ItemType) {
    case ItemType::TimeWarp:
        GrantTimeWarp();
        break;
    case ItemType::Boost:
        BoostMgr::Instance().AddBoost(refShop->Value, true, true);
        m_owner->ShowTip("Get {0} Boost!", {FormatArg(RefLanguage::GetValue(refShop->Desc))});
        break;
    default:
        // Saved before Refresh, because Refresh reads the flag back to move the state from Lock to
        // CanUse, or to InUse for the item in use.
        LocalSave::SetBool(UnlockKey(), true);
        Refresh();
        break;
    }
    // Sent last, so listeners find the wallet and the save already updated. After a warp or boost
    // the state sent is unchanged by the purchase.
    Send::SendMsg(SendType::UnLockItemSuccess, {itemState});
    return true;
}

// Uses the income at the moment of the call: 50 per second with a Value of 3600 pays 180000.
double ShopItemInfo::GetTimeWarpAmount() const {
    // Late incomes times an hour leave the double range; the warp pays the largest amount instead.
    return Money::Finite(FactoryMgr::Instance().FactoriesPerSecondIncome *
                         static_cast<double>(refShop->Value));
}

void ShopItemInfo::GrantTimeWarp() const {
    const double amount = GetTimeWarpAmount();
    CurrencyMgr::Instance().AddCoin(amount);
    m_owner->ShowTip("Get {0} Cash!", {FormatArg(ToolMgr::ACNum(amount, false, 3))});
}

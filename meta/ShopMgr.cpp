/*
 * Owns the shop's offers and routes purchases to them from clicks and from bus messages. Init
 * loads the item in use, builds the offers from the table and then subscribes. Clicks and
 * TryUnLockItem messages test the price before buying, while a completed task buys its offers
 * directly. Tips go to a presenter when one is installed, otherwise to the log.
 */
#include "meta/ShopMgr.h"

#include "config/RefShop.h"
#include "core/Send.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"

ShopMgr::~ShopMgr() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
    Clear();
}

void ShopMgr::Init() {
    // Must be read before InitList, because each offer's constructor compares its id with the item
    // in use to set its state.
    m_useItemId = LocalSave::GetInt(USE_ITEM_ID_KEY, 0);
    InitList();
    m_subscriptions.Add<&ShopMgr::OnUnLockItem>(SendType::TryUnLockItem, this);
    m_subscriptions.Add<&ShopMgr::OnTaskComplete>(SendType::TaskComplete, this);
}

void ShopMgr::Clear() {
    // Without a Send instance there is no bus to unsubscribe from, so the call does nothing.
    if (!Send::HasInstance())
        return;
    m_subscriptions.Clear();
}

void ShopMgr::InitList() {
    // Destroys the old offers, so pointers obtained earlier from GetTypeList or GetItemInfo must
    // not be used after a rebuild.
    itemInfoDic.clear();
    for (const RefShop& row : RefShop::cacheMap)
        itemInfoDic[row.ItemType].push_back(std::make_unique<ShopItemInfo>(*this, row));
}

std::vector<ShopItemInfo*> ShopMgr::GetTypeList(ItemType type) const {
    std::vector<ShopItemInfo*> list;
    const auto found = itemInfoDic.find(type);
    if (found == itemInfoDic.end())
        return list;
    for (const auto& info : found->second)
        list.push_back(info.get());
    return list;
}

ShopItemInfo* ShopMgr::GetItemInfo(int itemId) const {
    for (const auto& [type, list] : itemInfoDic)
        for (const auto& info : list)
            if (info->refShop->ItemId == itemId)
                return info.get();
    return nullptr;
}

void ShopMgr::TryUnLockItem(int itemId) {
    ShopItemInfo* info = GetItemInfo(itemId);
    if (info == nullptr) {
        engine::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    if (!info->CanUnLock()) {
        engine::Log::Error("Condition is Fail:" + std::to_string(itemId));
        return;
    }
    info->UnLock();
}

bool ShopMgr::OnItemClick(int itemId) {
    ShopItemInfo* info = GetItemInfo(itemId);
    if (info == nullptr)
        return false;
    if (info->CanUnLock())
        return info->UnLock();
    // A diamond price of 50 with 30 in the wallet ends here with the tip; a gold price just
    // returns false.
    if (info->refShop->UnLockType == UnLockType::Diamond)
        ShowTip(NOT_MUCH_DIAMONDS);
    return false;
}

void ShopMgr::OnUnLockItem(MsgArgs args) {
    try {
        TryUnLockItem(MsgArg<int32_t>(args, 0));
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("ShopMgr.OnUnLockItem: ") + error.what());
    }
}

void ShopMgr::OnTaskComplete(MsgArgs args) {
    int32_t taskId = 0;
    try {
        taskId = MsgArg<int32_t>(args, 0);
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("ShopMgr.OnTaskComplete: ") + error.what());
        return;
    }
    for (const auto& [type, list] : itemInfoDic)
        for (const auto& info : list)
            if (info->refShop->UnLockType == UnLockType::Task && info->refShop->Param == taskId)
                info->UnLock();
}

// The new id is in memory and in the save before the message goes out, so a listener that asks for
// the item in use gets the new one.
void ShopMgr::UseItemId(int value) {
    m_useItemId = value;
    LocalSave::SetInt(USE_ITEM_ID_KEY, m_useItemId);
    Send::SendMsg(SendType::UseItemChange, {int32_t{value}});
}

// The format presenter gets the raw format as a view plus its own copy of the arguments, so it
// must copy the format if it keeps it. Only the other two routes need the text composed here.
void ShopMgr::ShowTip(std::string_view format, std::initializer_list<FormatArg> args) const {
    if (m_tipFormatPresenter) {
        m_tipFormatPresenter(format, std::vector<FormatArg>(args));
        return;
    }
    const std::string text = FormatComposite(format, args);
    if (m_tipPresenter)
        m_tipPresenter(text);
    else
        engine::Log::Info("MsgTip: " + text);
}

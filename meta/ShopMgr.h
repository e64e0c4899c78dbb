#pragma once
// The diamond shop: the offers of the shop table by kind, in table order, and the purchase
// messages. The shop's own buttons call the offers directly; TryUnLockItem [item id] and
// TaskComplete [task id] reach the same purchase through the bus.

#include "config/CompositeFormat.h"
#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "meta/ShopItemInfo.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ShopMgr : public Singleton<ShopMgr> {
public:
    static constexpr const char* USE_ITEM_ID_KEY = "UseItemID";
    static constexpr const char* NOT_MUCH_DIAMONDS = "Not much diamonds";
    static constexpr const char* NOT_POSSIBLE_NOW = "Not possible now";

    // Tests build their own managers to read a save back as a fresh start would.
    ShopMgr() = default;
    ~ShopMgr() override;

    // Reads the item in use, builds the lists, listens for TryUnLockItem and TaskComplete.
    void Init();
    void Clear();
    void InitList();

    // The offers of that kind, in table order (empty when the table has none).
    std::vector<ShopItemInfo*> GetTypeList(ItemType type) const;
    ShopItemInfo* GetItemInfo(int itemId) const;
    // Buys the offer when it exists and can be paid; logs why not otherwise.
    void TryUnLockItem(int itemId);
    // A shop row's click: buys when affordable, else "Not much diamonds" for a diamond price
    // (other prices fail silently). True when bought; an offer the purchase refuses is false too.
    bool OnItemClick(int itemId);

    void OnUnLockItem(MsgArgs args);
    void OnTaskComplete(MsgArgs args);

    int UseItemId() const { return m_useItemId; }
    // Stores it and sends UseItemChange [id].
    void UseItemId(int value);

    // The short message window's call: formats the text and shows it. The window installs itself as
    // the presenter; until then the text goes to the log.
    using TipPresenter = std::function<void(const std::string& text)>;
    void SetTipPresenter(TipPresenter presenter) { m_tipPresenter = std::move(presenter); }
    // Takes the untranslated format and its arguments, so a window can show the message in the
    // player's language; preferred over the plain presenter when both are set.
    using TipFormatPresenter = std::function<void(std::string_view format, std::vector<FormatArg> args)>;
    void SetTipFormatPresenter(TipFormatPresenter presenter) { m_tipFormatPresenter = std::move(presenter); }
    void ShowTip(std::string_view format, std::initializer_list<FormatArg> args = {}) const;

    std::map<ItemType, std::vector<std::unique_ptr<ShopItemInfo>>> itemInfoDic;

private:
    TipPresenter m_tipPresenter;
    TipFormatPresenter m_tipFormatPresenter;
    int m_useItemId = 0;
    Subscriptions m_subscriptions;
};

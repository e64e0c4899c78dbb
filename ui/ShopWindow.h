/*
 * Declares the shop in three layers: a window that owns two groups, groups that own their row
 * views, and views that point at ShopItemInfo objects without owning them. The group base runs the
 * shared refresh and leaves the choice of row class to MakeView, while the row base holds the
 * controls and the default tap and leaves the texts to the overrides.
 */
#pragma once
// The shop: time warps (cash of so many seconds of income, paid at once) and boosts (an income
// multiplier timer started at once), both for diamonds, in two groups of rows made from the
// groups' row templates.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "meta/ShopMgr.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Text;
} // namespace engine
class BoostInfo;
class ShopItemInfo;

class GroupItemView {
public:
    explicit GroupItemView(engine::Node* node);
    virtual ~GroupItemView() = default;
    virtual void SetData(ShopItemInfo* item);
    virtual void Clear();
    virtual void Refresh() {}
    virtual void OnClick();

    engine::Node* ItemGO = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtMul = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Node* button = nullptr;
    // Null until the first SetData, which is why OnClick and the Refresh overrides test it.
    ShopItemInfo* info = nullptr;

protected:
    void RefreshCost();
};

class TimeWarpView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;
    void SetData(ShopItemInfo* item) override;
    void Refresh() override;
    void OnClick() override;
};

class BoostView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;
    void SetData(ShopItemInfo* item) override;
    void Refresh() override;

    // Looked up again in each SetData; while it is null, Refresh leaves the texts alone.
    BoostInfo* boostInfo = nullptr;
};

class ShopGroupView {
public:
    ShopGroupView(engine::Node* node, std::string rowPath, ItemType type);
    virtual ~ShopGroupView() = default;
    void Refresh();

    engine::Node* ItemGO = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Node* itemPrefab = nullptr;
    // Grows to the longest list seen and never shrinks; surplus rows are hidden and kept for
    // reuse.
    std::vector<std::unique_ptr<GroupItemView>> viewList;

protected:
    // Called from Refresh and not from the constructor, where the derived override could not be
    // reached yet.
    virtual std::unique_ptr<GroupItemView> MakeView(engine::Node* row) const = 0;

private:
    // Where the row to copy lies inside ShopWindow::TEMPLATE.
    std::string m_rowPath;
    ItemType m_type;
};

class TimeWarpGroup : public ShopGroupView {
public:
    explicit TimeWarpGroup(engine::Node* node);

protected:
    std::unique_ptr<GroupItemView> MakeView(engine::Node* row) const override;
};

class BoostGroup : public ShopGroupView {
public:
    explicit BoostGroup(engine::Node* node);

protected:
    std::unique_ptr<GroupItemView> MakeView(engine::Node* row) const override;
};

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
public:
    static constexpr const char* TEMPLATE = "ui/Win_ShopWindow";

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void RefreshList();
    // The message is only a signal that something changed: its arguments are ignored and both
    // groups refresh.
    void OnRefresh(MsgArgs) { RefreshList(); }
    void OnRefreshPurchView(MsgArgs) {}

    engine::Node* groupParent = nullptr;
    std::unique_ptr<TimeWarpGroup> timeWarpGroup;
    std::unique_ptr<BoostGroup> boostGroup;

private:
    Subscriptions m_subscriptions;
};

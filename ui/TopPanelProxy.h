#pragma once
// The main screen's top panel: the spin, new-floor, boost and settings buttons, the CEO button,
// the tip column and the column of running timers.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine
class TipInfo;
class TipPanelProxy;

enum class FlyRewardType { Coin = 0, AutoCollect = 1, Boost = 2 };

class CEOPanelProxy {
public:
    explicit CEOPanelProxy(engine::Node* node);
    void SetData();
    void ClearData();

    engine::Node* ItemGO = nullptr;
};

class TipBtnView {
public:
    TipBtnView(engine::Node* node, TipPanelProxy* owner);
    void Show(TipInfo* info);
    void OnClick();

    engine::Node* go = nullptr;
    TipInfo* tipInfo = nullptr;
    bool isShow = false;
    engine::Image* imgIcon = nullptr;
    int factoryID = 0;
    TipPanelProxy* tipPanel = nullptr;
};

// Rows laid out top-down with a fixed pitch; the column's height follows the rows shown.
class TipPanelProxy {
public:
    explicit TipPanelProxy(engine::Node* node);
    void SetData();
    void ClearData();
    void ShowTip(MsgArgs args);
    TipBtnView* GetTipView();
    void RefreshHeight();
    int ShownCount() const;

    engine::Node* ItemGO = nullptr;
    engine::Node* tipTemplate = nullptr;
    std::vector<std::unique_ptr<TipBtnView>> viewList;
    int activeCount = -1;

private:
    Subscriptions m_subscriptions;
};

class TimeProgressView {
public:
    TimeProgressView(engine::Node* node, FlyRewardType type);
    void Refresh();
    void Show(bool show);

    engine::Node* ItemGO = nullptr;
    FlyRewardType FLyType;
    bool IsShow = false;
    engine::Text* txtTime = nullptr;
    engine::Image* fill = nullptr;
};

class BoostTimeRows;

class TimePanelProxy {
public:
    static constexpr float REFRESH_TIME = 1.0f;

    explicit TimePanelProxy(engine::Node* node);
    ~TimePanelProxy();
    void SetData();
    void ClearData();
    void OnAutoCollectOpen(MsgArgs args);
    void OnSpeedBoostOpen(MsgArgs args);
    void Update(float deltaTime);
    void RefreshHeight();

    engine::Node* ItemGO = nullptr;
    float curTime = 0.0f;
    std::vector<std::unique_ptr<TimeProgressView>> viewList;
    std::unique_ptr<BoostTimeRows> boostRows; // the running boosts, below the two timers
    int activeCount = -1;

private:
    Subscriptions m_subscriptions;
};

class TopPanelProxy {
public:
    explicit TopPanelProxy(engine::Node* node);
    void OnOpen();
    void OnClose();
    void ShowBtn(bool isShow);
    void Update(float deltaTime);
    void RefreshNewFloor();
    void RefreshMultiple();

    void OnRefreshNewFloor(MsgArgs) { RefreshNewFloor(); }
    void OnTotalBoostMulChange(MsgArgs) { RefreshMultiple(); }
    void OnHideTopPanel(MsgArgs);
    void OnShowTopPanel(MsgArgs);

    engine::Node* ItemGO = nullptr;
    engine::Node* btnNewFloor = nullptr;
    engine::Node* btnMultiple = nullptr;
    engine::Text* txtMultiple = nullptr;
    std::unique_ptr<CEOPanelProxy> ceoPanelProxy;
    std::unique_ptr<TipPanelProxy> tipPanelProxy;
    std::unique_ptr<TimePanelProxy> timePanelProxy;

private:
    Subscriptions m_subscriptions;
};

// Lays the active children of a column out top-down: row height plus spacing each, and sets the
// column's height to match. Returns the number of rows shown.
int LayoutColumn(engine::Node* column, float rowHeight, float spacing);

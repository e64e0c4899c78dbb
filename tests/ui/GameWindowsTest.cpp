// The windows over the real game: collecting, upgrading machines, the control room, research,
// short messages, the back key and the touch controls, all through taps on their nodes.

#include "GameUiFixture.h"
#include "config/RefUpgrade.h"
#include "core/Send.h"
#include "core/Subscriptions.h"
#include "core/ToolMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/ui/ScreenQuery.h"
#include "engine/ui/ScrollList.h"
#include "services/NoAdsMgr.h"
#include "ui/CtrlRoomUpgradeWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/MainWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/UpgradeWindow.h"

#include <cmath>

using namespace ui_game;

namespace {

// Drives the windows of the booted game: a test sets cash, diamonds or levels through the
// managers, injects taps or raw touches, runs frames, and then compares the economy with the text
// on screen. Prices are read from the economy before the tap, because buying moves the level and
// with it the next price. The later touch tests listen to the control messages instead, to tell
// camera drags, platform steering and touches on windows apart.
constexpr const char* UPGRADE_BUTTON = "MachineUpgradeWindow/Root/BG/Upgrade/upgrade/btnupgrade";

class GameWindowsTest : public GameUiFixture {
protected:
    // Shown gives a placeholder for a missing node, so the open check tells a message that never
    // came from one with the wrong words. The message closes by itself, so call this soon after
    // the tap that causes it.
    void ExpectShortMessage(const std::string& text) {
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
        EXPECT_EQ(Shown("MsgTipWindow/Root/imgBG/txtTitle"), text);
    }
    // The first row of a research tab, as the scroll list shows it.
    engine::Node* FirstRow(const char* tab) {
        // The research window must already be open, because the node found here is used directly.
        // A panel without a scroll list gives null, which the callers assert on.
        auto* list =
            Find(std::string("UpgradeWindow/Root/BG/") + tab + "/panel")->GetComponent<engine::ScrollList>();
        return list ? list->RowFor(0) : nullptr;
    }
};

TEST_F(GameWindowsTest, TheHudShowsOnceThereIsIncomeAndCollectPaysTheCoinStore) {
    ASSERT_TRUE(FactoryMgr::Instance().HasIncome());
    EXPECT_TRUE(Active("MainWindow/Root/Bottom/BtnCollect"));
    EXPECT_TRUE(Active("MainWindow/Root/Top/BtnSetting"));
    Factory()->AddCoin(1234.0);
    Frames(1);
    // Read again after the frame instead of assuming 1234, since the store may already have held
    // coins and the factory keeps running.
    const double store = Factory()->Coin();
    ASSERT_GT(store, 0.0);
    EXPECT_EQ(Shown("MainWindow/Root/Bottom/BtnCollect/txtGold"), ToolMgr::ACNum(store));
    const double before = Cash();
    Tap("MainWindow/Root/Bottom/BtnCollect");
    // The tolerance scales with the amount: for a store of 1234 it is about 0.0012. The store
    // itself must be exactly 0 afterwards.
    EXPECT_NEAR(Cash(), before + store, 1e-6 * store);
    EXPECT_EQ(Factory()->Coin(), 0.0);
    EXPECT_EQ(Shown("MainWindow/Root/Bottom/BtnCollect/txtGold"), "0");
    EXPECT_EQ(Shown("TopDataWindow/Root/BG/Gold/Text"), ToolMgr::ACNum(Cash()));
}

TEST_F(GameWindowsTest, OneLevelAndTenLevelsCostWhatTheTableSays) {
    SetCash(1e12);
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    FloorInfo* floor = Floor(1);
    const int level = floor->Level();
    EXPECT_EQ(Shown("MachineUpgradeWindow/Root/BG/Upgrade/layout/txtLv"), "Lv." + std::to_string(level));

    // Must be read before the tap; afterwards the same call gives the price of the following
    // level.
    double cost = floor->GetUpgradeCost();
    EXPECT_EQ(Shown(std::string(UPGRADE_BUTTON) + "/txt"), ToolMgr::ACNum(cost, false, 3));
    double cash = Cash();
    Tap(UPGRADE_BUTTON);
    EXPECT_EQ(floor->Level(), level + 1);
    EXPECT_NEAR(Cash(), cash - cost, 1e-9 * cash);
    EXPECT_EQ(Shown("MachineUpgradeWindow/Root/BG/Upgrade/layout/txtLv"), "Lv." + std::to_string(level + 1));

    Tap("MachineUpgradeWindow/Root/BG/Upgrade/modes/btnX10");
    // GetUpgradeCostAt(l) is the price of the step from l to l + 1. One level is already bought,
    // so the ten steps start at level + 1: from a first level of 1 they are levels 2 to 11, and
    // the machine ends at 12.
    double ten = 0.0;
    for (int l = level + 1; l < level + 11; ++l)
        ten += floor->GetUpgradeCostAt(l);
    EXPECT_EQ(Shown(std::string(UPGRADE_BUTTON) + "/txt"), ToolMgr::ACNum(ten, false, 3));
    EXPECT_EQ(Shown(std::string(UPGRADE_BUTTON) + "/count/Text"), "+10");
    cash = Cash();
    Tap(UPGRADE_BUTTON);
    EXPECT_EQ(floor->Level(), level + 11);
    EXPECT_NEAR(Cash(), cash - ten, 1e-9 * cash);
    EXPECT_EQ(Shown("MachineUpgradeWindow/Root/BG/Upgrade/layout/txtLv"), "Lv." + std::to_string(level + 11));
}

TEST_F(GameWindowsTest, MaxBuysWhatTheCashPaysForAndStopsAtTheTopLevel) {
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    FloorInfo* floor = Floor(1);
    const int level = floor->Level();
    // Pays for three levels and half of the fourth, whose step starts at level + 3. Max must round
    // down to three and leave the rest as cash.
    SetCash(floor->GetUpgradeCostFor(3) + 0.5 * floor->GetUpgradeCostAt(level + 3));
    Frames(1);
    Tap("MachineUpgradeWindow/Root/BG/Upgrade/modes/btnXMax");
    EXPECT_EQ(Shown(std::string(UPGRADE_BUTTON) + "/count/Text"), "+3");
    Tap(UPGRADE_BUTTON);
    EXPECT_EQ(floor->Level(), level + 3);
    EXPECT_GE(Cash(), 0.0);

    // The button is still in Max mode from the tap above. With more cash than any price, only the
    // level cap can end the purchase.
    SetCash(1e300);
    Frames(1);
    Tap(UPGRADE_BUTTON);
    EXPECT_EQ(floor->Level(), FactoryInfo::MAX_FLOOR_LEVEL);
    EXPECT_FALSE(Active(UPGRADE_BUTTON)) << "nothing left to buy";
}

TEST_F(GameWindowsTest, NotEnoughCashShowsTheMessageAndChangesNothing) {
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    FloorInfo* floor = Floor(1);
    const int level = floor->Level();
    SetCash(floor->GetUpgradeCost() * 0.5);
    Frames(1);
    EXPECT_TRUE(Active(std::string(UPGRADE_BUTTON) + "/un")) << "the cover marks it unaffordable";
    const double cash = Cash();
    // The cover does not block the tap: the button still receives it and answers with the message.
    Tap(UPGRADE_BUTTON);
    EXPECT_EQ(floor->Level(), level);
    EXPECT_EQ(Cash(), cash);
    ExpectShortMessage("Not much cash");
    // Ten levels that only partly fit buy none.
    SetCash(floor->GetUpgradeCostFor(5));
    Tap("MachineUpgradeWindow/Root/BG/Upgrade/modes/btnX10");
    Tap(UPGRADE_BUTTON);
    EXPECT_EQ(floor->Level(), level);
    // The message closes by itself.
    Frames(150);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
}

TEST_F(GameWindowsTest, OneTapChargesOnceAndTwoQuickTapsBuyTwoOnlyWhenBothAreAffordable) {
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    FloorInfo* floor = Floor(1);
    const int level = floor->Level();
    // The test needs its own timing for down and up, which Tap does not give, so it injects the
    // touches at this rectangle itself.
    engine::RectTransform* rect = Find(UPGRADE_BUTTON)->GetComponent<engine::RectTransform>();

    // One level and half of the next: the first press can buy, and the two taps after it must both
    // be refused.
    SetCash(floor->GetUpgradeCostAt(level) + 0.5 * floor->GetUpgradeCostAt(level + 1));
    Frames(1);
    // Down and up lie three frames apart, so buying on both edges, or again on each held frame,
    // would show as a refusal or an extra level.
    engine::Input::InjectDown(rect->ScreenCenter());
    Frames(3);
    engine::Input::InjectUp(rect->ScreenCenter());
    Frames(3);
    EXPECT_EQ(floor->Level(), level + 1) << "one press, one level";
    engine::Input::InjectTap(rect->ScreenCenter());
    Frames(1);
    engine::Input::InjectTap(rect->ScreenCenter());
    Frames(1);
    EXPECT_EQ(floor->Level(), level + 1) << "the second level was not affordable";
    EXPECT_GE(Cash(), 0.0);

    // The cost is counted from the current level, now level + 1, so two taps end at level + 3 with
    // nothing left but rounding.
    SetCash(floor->GetUpgradeCostFor(2));
    Frames(1);
    engine::Input::InjectTap(rect->ScreenCenter());
    Frames(1);
    engine::Input::InjectTap(rect->ScreenCenter());
    Frames(1);
    EXPECT_EQ(floor->Level(), level + 3);
    EXPECT_NEAR(Cash(), 0.0, 1e-6);
}

// The rows lie on straight lines: time falls by 0.08 a level (3 - 10 * 0.08 = 2.2, 3 - 25 * 0.08 =
// 1), and speed rises by 2 points a level (50 + 10 * 2 = 70, 50 + 25 * 2 = 100).
TEST_F(GameWindowsTest, MachineTimeAndWorkSpeedFollowTheLevel) {
    struct Case {
        int level;
        const char* time;
        const char* speed;
    } cases[] = {{0, "3/s", "50%"}, {10, "2.2/s", "70%"}, {25, "1/s", "100%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(MachineUpgradeWindow::MachineTimeText(c.level), c.time);
        EXPECT_EQ(MachineUpgradeWindow::WorkSpeedText(c.level), c.speed);
    }
}

// The next factory's card covers the platform; its arrow back is the only way to put it away, so a
// machine finished meanwhile (a permit's timer, a build) must not hide that arrow.
TEST_F(GameWindowsTest, TheNextFactorysCardKeepsItsWayBackWhenAMachineIsFinished) {
    SetCash(1e6);
    // Sets the state straight in the manager, so the message after it is needed to make the open
    // HUD show the button.
    FactoryMgr::Instance().SetShowNextWorld(true);
    Send::SendMsg(SendType::UnlockAllView);
    Frames(2);
    ASSERT_TRUE(Active("MainWindow/Root/Bottom/btnNext"));
    Tap("MainWindow/Root/Bottom/btnNext");
    // One second of frames, for the card to finish moving before its buttons are checked.
    Frames(60);
    ASSERT_TRUE(Active("MainWindow/Root/Bottom/NewWorld"));
    ASSERT_TRUE(Active("MainWindow/Root/Bottom/btnPre"));
    ASSERT_TRUE(Floor(2)->TryUnlock(false, false, false)); // announces the new machine
    Frames(5);
    EXPECT_TRUE(Active("MainWindow/Root/Bottom/btnPre"));
    // The two arrows exclude each other: while the card shows, only the way back may be visible,
    // and the news of a finished machine must not swap them.
    EXPECT_FALSE(Active("MainWindow/Root/Bottom/btnNext")) << "the card still shows";
    Tap("MainWindow/Root/Bottom/btnPre");
    Frames(60);
    EXPECT_FALSE(Active("MainWindow/Root/Bottom/NewWorld"));
    EXPECT_TRUE(Active("MainWindow/Root/Bottom/btnNext"));
}

// The portal window draws one marker per factory of the world; a long world's row must still fit
// inside the window.
TEST_F(GameWindowsTest, ThePortalsMarkersStayInsideItsWindow) {
    Open("NewWorldWindow");
    const auto panel = engine::ScreenQuery::Rect(*Find("NewWorldWindow/Root/TopBG"));
    ASSERT_TRUE(panel);
    engine::Node* row = Find("NewWorldWindow/Root/TopBG/point");
    ASSERT_NE(row, nullptr);
    int markers = 0;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        // The row can hold hidden children; they take no part in the count or the fit.
        engine::Node* marker = row->Child(i);
        if (!engine::ScreenQuery::IsActive(*marker))
            continue;
        ++markers;
        const auto rect = engine::ScreenQuery::Rect(*marker);
        ASSERT_TRUE(rect);
        // Only the left and right edges matter here, because the markers spread along a row.
        EXPECT_GE(rect->min.x, panel->min.x) << "marker " << markers;
        EXPECT_LE(rect->max.x, panel->max.x) << "marker " << markers;
    }
    // Without this count, a row that drew too few markers, or none at all, would pass the edge
    // checks.
    EXPECT_EQ(markers, FactoryMgr::Instance().GetPointCount());
    EXPECT_GT(markers, 4) << "the first world is long enough to need the fit";
}

TEST_F(GameWindowsTest, AFactoryWithOneFloorHidesNextAndPrevious) {
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    // The fixture unlocks only the first floor, so there is no other machine to step to. If that
    // changed, the two hidden-button checks would no longer apply.
    ASSERT_EQ(Factory()->GetShowFloorCount(), 1);
    EXPECT_FALSE(Active("MachineUpgradeWindow/Root/BG/btnNext"));
    EXPECT_FALSE(Active("MachineUpgradeWindow/Root/BG/btnPre"));
    Tap("MachineUpgradeWindow/Root/BG/btnClose");
    Frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow"));
}

TEST_F(GameWindowsTest, TheControlRoomUpgradesTheHarvesterAndAsksForMachinesBeforeThePlatform) {
    SetCash(1e12);
    Open("CtrlRoomUpgradeWindow");
    const int harvester = Factory()->HarvesterLv();
    const double cost = Factory()->GetHarvesterUpgradeCost();
    // The harvester is the second row. The " (1)" is part of the node's name, and the path must
    // match it exactly; plain group01 is the platform's row.
    const char* harvesterRow = "CtrlRoomUpgradeWindow/Root/Group/group01 (1)";
    EXPECT_EQ(Shown(std::string(harvesterRow) + "/title"), "Harvester");
    EXPECT_EQ(Shown(std::string(harvesterRow) + "/btnupgrade/txt"), ToolMgr::ACNum(cost, false, 3));
    const double cash = Cash();
    Tap(std::string(harvesterRow) + "/btnupgrade");
    EXPECT_EQ(Factory()->HarvesterLv(), harvester + 1);
    EXPECT_NEAR(Cash(), cash - cost, 1e-9 * cash);
    EXPECT_EQ(Shown(std::string(harvesterRow) + "/txtLV"), "Lv." + std::to_string(harvester + 1));

    // Platform level 1 needs three machines first.
    ASSERT_EQ(Factory()->PlatformLv(), 1);
    Tap("CtrlRoomUpgradeWindow/Root/Group/group01/btnupgrade");
    EXPECT_EQ(Factory()->PlatformLv(), 1);
    ExpectShortMessage("Please unlock all machines first!");
}

TEST_F(GameWindowsTest, HarvesterIconsStepByFivesThenByTens) {
    struct Case {
        int level, icon;
    } cases[] = {{1, 1}, {4, 1}, {5, 2}, {14, 3}, {15, 4}, {24, 4}, {25, 5}};
    // Below level 15 the icon changes every five levels: 4 is still icon 1, 5 starts icon 2 and 14
    // is still icon 3. From 15 on it takes ten levels, so 15 to 24 share icon 4 and 25 starts icon
    // 5.
    for (const Case& c : cases)
        EXPECT_EQ(CtrlRoomUpgradeView::HarvesterIconStep(c.level), c.icon) << c.level;
}

TEST_F(GameWindowsTest, ResearchBuysOneLevelOnEachTab) {
    SetCash(1e12);
    CurrencyMgr::Instance().Diamond(1e6);
    Tap("MainWindow/Root/Bottom/BtnUpgrade");
    Frames(30);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
    EXPECT_TRUE(Active("UpgradeWindow/Root/BG/Common"));
    EXPECT_FALSE(Active("UpgradeWindow/Root/BG/Epic"));

    // The type list and the scroll list must have the same order, since entry 0 is compared with
    // row 0.
    const std::vector<UpgradeInfo*> common = UpgradeMgr::Instance().GetTypeList(UpgradeType::Common);
    ASSERT_FALSE(common.empty());
    engine::Node* row = FirstRow("Common");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Find("BG/txtName")->GetComponent<engine::Text>()->GetText(), common[0]->refUpgrade->Name);
    const double cost = common[0]->GetCost();
    const double cash = Cash();
    const int level = common[0]->Lv();
    // Tap finds nodes by window path, but this row comes from the scroll list as a node, so the
    // tap is injected at the button's centre directly.
    engine::Input::InjectTap(
        row->Find("BG/Btns/btnUpgrade")->GetComponent<engine::RectTransform>()->ScreenCenter());
    Frames(1);
    EXPECT_EQ(common[0]->Lv(), level + 1);
    EXPECT_NEAR(Cash(), cash - cost, 1e-9 * cash);
    // Reads the row node fetched before the purchase, so the list has to refresh that row in
    // place.
    EXPECT_EQ(row->Find("BG/txtLv")->GetComponent<engine::Text>()->GetText(),
              "LV " + std::to_string(level + 1));

    Tap("UpgradeWindow/Root/BG/btnEpic");
    Frames(2);
    EXPECT_FALSE(Active("UpgradeWindow/Root/BG/Common"));
    EXPECT_TRUE(Active("UpgradeWindow/Root/BG/Epic"));
    const std::vector<UpgradeInfo*> epic = UpgradeMgr::Instance().GetTypeList(UpgradeType::Epic);
    ASSERT_FALSE(epic.empty());
    engine::Node* epicRow = FirstRow("Epic");
    ASSERT_NE(epicRow, nullptr);
    const double diamonds = CurrencyMgr::Instance().Diamond();
    const double epicCost = epic[0]->GetCost();
    engine::Input::InjectTap(
        epicRow->Find("BG/Btns/btnUpgrade")->GetComponent<engine::RectTransform>()->ScreenCenter());
    Frames(1);
    // Nothing has been researched in this fresh save, so one purchase means level 1 exactly.
    EXPECT_EQ(epic[0]->Lv(), 1);
    EXPECT_NEAR(CurrencyMgr::Instance().Diamond(), diamonds - epicCost, 1e-9);
    EXPECT_NEAR(Cash(), cash - cost, 1e-9 * cash) << "epic research is paid in diamonds";
}

TEST_F(GameWindowsTest, TheBackKeyClosesTheTopWindowButNeverTheHud) {
    Open("UpgradeWindow");
    engine::Input::QueueBack();
    Frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
    // Only the HUD windows are left now, and this second press must leave both of them open.
    engine::Input::QueueBack();
    Frames(5);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopDataWindow"));
}

TEST_F(GameWindowsTest, ShowTopCloseLendsTheCurrencyBarACloseButton) {
    Open("UpgradeWindow");
    // The argument names the window that the lent button will close. It is wrapped in std::string
    // so the message carries a string object and not a character pointer.
    Send::SendMsg(SendType::ShowTopClose, {std::string("UpgradeWindow")});
    Frames(1);
    ASSERT_TRUE(Active("TopDataWindow/Root/BG/btnClose"));
    Tap("TopDataWindow/Root/BG/btnClose");
    Frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
    // The button is only on loan: once the named window has closed, the bar must hide it again.
    EXPECT_FALSE(Active("TopDataWindow/Root/BG/btnClose"));
}

// --- touches into control messages ---

struct ControlSpy {
    // Keeps the control messages in order of arrival. Steering values are not logged here, so a
    // test's last entry is not buried under them.
    std::vector<SendType> seen;
    void OnDown(MsgArgs) { seen.push_back(SendType::CtrlDown); }
    void OnDrag(MsgArgs) { seen.push_back(SendType::CtrlDrag); }
    void OnUp(MsgArgs) { seen.push_back(SendType::CtrlUp); }
    void OnPlatform(MsgArgs args) {
        seen.push_back(SendType::CtrlPlatform);
        // Messages carry untyped arguments, so the type read here must match the one the sender
        // put in: a bool for steering on or off.
        platform.push_back(args[0].As<bool>());
    }
    void OnSteer(MsgArgs args) { steer.push_back(args[0].As<float>()); }
    std::vector<bool> platform;
    std::vector<float> steer;
    ControlSpy() {
        // Each subscription holds this object's address, so a spy must stay where it was built and
        // not be copied or moved.
        subscriptions.Add<&ControlSpy::OnDown>(SendType::CtrlDown, this);
        subscriptions.Add<&ControlSpy::OnDrag>(SendType::CtrlDrag, this);
        subscriptions.Add<&ControlSpy::OnUp>(SendType::CtrlUp, this);
        subscriptions.Add<&ControlSpy::OnPlatform>(SendType::CtrlPlatform, this);
        subscriptions.Add<&ControlSpy::OnSteer>(SendType::CtrlDragPlatform, this);
    }
    // Declared last, so it is destroyed first, before the vectors that the handlers write to.
    Subscriptions subscriptions;
};

TEST_F(GameWindowsTest, AStillHoldOfHalfASecondSteersThePlatformWithTheJoystick) {
    ControlSpy spy;
    const glm::vec2 at{270.0f, 560.0f};
    engine::Input::InjectDown(at);
    // 20 frames are a third of a second, still short of the half second. The 15 after them make
    // about 0.58 seconds, past it.
    Frames(20);
    EXPECT_TRUE(spy.platform.empty());
    Frames(15);
    ASSERT_EQ(spy.platform, std::vector<bool>{true});
    EXPECT_TRUE(Active("MainWindow/Root/Joystick"));
    // Moving only after the hold has turned into steering is what matters: the same move earlier
    // would be a camera drag.
    engine::Input::InjectMove(at + glm::vec2(60.0f, 0.0f));
    Frames(2);
    ASSERT_FALSE(spy.steer.empty());
    // Right is positive, and 60 pixels are enough to bring the stick close to its full value of 1.
    EXPECT_GT(spy.steer.back(), 0.9f);
    engine::Input::InjectUp(at + glm::vec2(60.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(spy.platform, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Active("MainWindow/Root/Joystick"));
    EXPECT_EQ(spy.seen.front(), SendType::CtrlDown);
    // The hold opens with CtrlDown but ends with the platform message that carries false, not with
    // CtrlUp.
    EXPECT_EQ(spy.seen.back(), SendType::CtrlPlatform);
}

TEST_F(GameWindowsTest, AnEarlyDragMovesTheCameraAndNeverBecomesSteering) {
    ControlSpy spy;
    const glm::vec2 at{270.0f, 560.0f};
    engine::Input::InjectDown(at);
    // About 0.08 seconds, well before a hold would count as steering.
    Frames(5);
    engine::Input::InjectMove(at + glm::vec2(0.0f, 40.0f));
    // The finger then rests for a full second, twice the hold time. Once a touch has become a
    // drag, resting must not turn it into steering.
    Frames(60);
    engine::Input::InjectUp(at + glm::vec2(0.0f, 40.0f));
    Frames(1);
    EXPECT_TRUE(spy.platform.empty());
    EXPECT_NE(std::find(spy.seen.begin(), spy.seen.end(), SendType::CtrlDrag), spy.seen.end());
    // A camera touch ends with CtrlUp, where a steering touch ends with CtrlPlatform.
    EXPECT_EQ(spy.seen.back(), SendType::CtrlUp);
}

TEST_F(GameWindowsTest, WithAnotherWindowOpenTouchesSendNothing) {
    Open("UpgradeWindow");
    ControlSpy spy;
    // Beside the research panel, on the dimmed scene.
    engine::Input::InjectDown({270.0f, 20.0f});
    // Held for two thirds of a second, so this rules out the start of steering as well as the
    // plain down and up messages.
    Frames(40);
    engine::Input::InjectUp({270.0f, 20.0f});
    Frames(1);
    EXPECT_TRUE(spy.seen.empty());
}

TEST_F(GameWindowsTest, TouchesOnHudButtonsAreNotCameraControls) {
    ControlSpy spy;
    Tap("MainWindow/Root/Bottom/BtnCollect");
    // Not even CtrlDown may be sent: a touch that begins on a button belongs to the button alone.
    EXPECT_TRUE(spy.seen.empty());
}

TEST_F(GameWindowsTest, TheFreeResearchAdButtonShowsTheDaysFreeCount) {
    // With no cash the first level cannot be bought, which is the condition for the ad button to
    // appear.
    SetCash(0.0);
    Open("UpgradeWindow");
    engine::Node* row = FirstRow("Common");
    ASSERT_NE(row, nullptr);
    engine::Node* ads = row->Find("BG/Btns/btnAds");
    ASSERT_TRUE(ads->ActiveInHierarchy()) << "an unaffordable level is offered for an ad";
    const int cap = NoAdsMgr::Instance().GetMaxLimitCount(AdType::FreeUpgrade);
    ASSERT_GT(cap, 0);
    // Reads the label afresh on each call, so the same helper serves before and after the count
    // changes.
    auto plus = [ads] { return ads->Find("txtPlus")->GetComponent<engine::Text>()->GetText(); };
    EXPECT_EQ(plus(), "Free Ads: " + std::to_string(cap) + "/" + std::to_string(cap));
    // The count added here is of free uses spent, so the label goes down: with a cap of 5 it would
    // go from "5/5" to "3/5".
    NoAdsMgr::Instance().AddRewardPlusCount(AdType::FreeUpgrade, 2);
    Frames(1);
    EXPECT_EQ(plus(), "Free Ads: " + std::to_string(cap - 2) + "/" + std::to_string(cap));
}

} // namespace

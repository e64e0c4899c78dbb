// The building permit over the platform and the floors' build buttons, played through taps on
// their world-anchored buttons: price, countdown with its bar, the ad and diamond skips, and what
// of it survives a restart.

#include "SceneFixture.h"

#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "engine/input/Input.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "meta/TutorialMgr.h"
#include "save/LocalSave.h"
#include "scene/FloorUI.h"
#include "scene/FloorView.h"
#include "scene/PlatformUI.h"
#include "scene/SceneTip.h"
#include "services/MyAdManager.h"
#include "services/NoAdsMgr.h"

#include <cstdio>

using namespace scene_test;

namespace {

constexpr int64_t START = 1'800'000'000;       // the wall clock at the first boot
constexpr double PERMIT_COST = 10 * 1e5 * 2.0; // floor 4: (1 + 3 × 3) × 10^5 × 2
constexpr int FLOOR4 = 4;

class PermitPanelTest : public SceneTest {
protected:
    PermitPanelTest() {
        engine::Input::Install(*engine);
        engine::EventSystem::Install(*engine);
        SceneTip::SetPresenter([this](const std::string& text) { tips.push_back(text); });
    }
    // The boot installs the message window as the ads' presenter; the test reads the tips instead.
    void CatchAdTips() {
        MyAdManager::Instance().SetTipPresenter([this](const std::string& text) { tips.push_back(text); });
    }
    ~PermitPanelTest() override {
        SceneTip::SetPresenter(nullptr);
        MyAdManager::Instance().SetTipPresenter(nullptr);
    }

    // Platform 2 with floors 1 to 3 built: floor 4 (a timed floor) is next, in a room the platform has.
    void BootAtPlatformTwo(int64_t now) {
        engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(now * 1000));
        SaveInt("Factory_Platform_Lv_1", 2);
        for (int floor = 1; floor <= 3; ++floor)
            SaveInt("FLOOR_LEVEL_" + std::to_string(floor) + "_1", 1);
        Boot();
        CatchAdTips();
        Frames(3);
    }
    void BootAgain(int64_t now) {
        engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(now * 1000));
        Boot();
        CatchAdTips();
        Frames(3);
    }

    FactoryInfo& Factory() { return *Platform().factoryInfo; }
    FloorInfo& Floor(int id) { return *Factory().GetFloorInfoFromID(id); }
    PlatformUI& Panel() { return *Platform().platformUI; }
    FloorUI& Lock(int id) { return *Platform().GetFloorViewWithID(id)->floorUI; }
    double Cash() { return CurrencyMgr::Instance().Gold(); }

    // A finger on the button where the player sees it: down and up through the input layer.
    void TapOn(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = button->GetNode()->GetComponent<engine::RectTransform>()->ScreenCenter();
        ASSERT_EQ(engine::EventSystem::Raycast(at) ? engine::EventSystem::Raycast(at)->GetNode() : nullptr,
                  button->GetNode())
            << "the button is not the front-most thing at its own centre";
        engine::Input::InjectTap(at);
        Frames(2);
    }
    static std::string TextOf(const engine::Text* text) { return text ? text->GetText() : "<none>"; }

    std::vector<std::string> tips;
};

// Failures inside a forked phase come back as the exit code; the message goes to stderr.
#define PHASE_CHECK(cond)                                                                                    \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);                                  \
            return __LINE__;                                                                                 \
        }                                                                                                    \
    } while (0)

} // namespace

TEST(PermitTimeText, HoursRunPastADayAndMinutesAndSecondsTakeTwoDigits) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{3725, "1:02:05"}, Case{90000, "25:00:00"}, Case{3599, "0:59:59"},
                          Case{0, "0:00:00"}, Case{-5, "0:00:00"}, Case{59, "0:00:59"}})
        EXPECT_EQ(PlatformUI::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(PermitPanelTest, ThePermitShowsItsPriceOverTheFloorAndStartsTheConstructionWhenPaid) {
    BootAtPlatformTwo(START);
    PlatformUI& panel = Panel();
    ASSERT_EQ(panel.floorInfo, &Floor(FLOOR4));
    EXPECT_TRUE(panel.ItemGO->ActiveInHierarchy());
    EXPECT_TRUE(panel.BuildingPermit->ActiveInHierarchy());
    EXPECT_FALSE(panel.BuildingPermitPending->ActiveInHierarchy());
    EXPECT_EQ(TextOf(panel.txtBuildingCost), ToolMgr::ACNum(PERMIT_COST, false, 3));
    // Held over floor 4's machine, not where the template parks it.
    ASSERT_NE(panel.anchor, nullptr);
    EXPECT_EQ(panel.anchor->Target(), Platform().GetFloorViewWithID(FLOOR4)->GetNode());
    // The timed floor's own build button stays hidden while the permit serves it.
    EXPECT_FALSE(Platform().GetFloorViewWithID(FLOOR4)->LockTR->ActiveInHierarchy());

    // Without the cash: the tip, and nothing else.
    ASSERT_LT(Cash(), PERMIT_COST);
    TapOn(panel.btnUpgrade);
    EXPECT_EQ(tips, std::vector<std::string>{"Not much cash"});
    EXPECT_EQ(Floor(FLOOR4).State, FloorState::Lock);

    CurrencyMgr::Instance().AddCoin(PERMIT_COST + 500.0);
    Frames(1);
    const double before = Cash();
    TapOn(panel.btnUpgrade);
    EXPECT_EQ(Floor(FLOOR4).State, FloorState::WaitCutDown);
    EXPECT_DOUBLE_EQ(Cash(), before - PERMIT_COST);
    EXPECT_FALSE(panel.BuildingPermit->ActiveInHierarchy());
    EXPECT_TRUE(panel.BuildingPermitPending->ActiveInHierarchy());
    EXPECT_EQ(TextOf(panel.txtTime), "0:02:00"); // floor 4 builds in 2 minutes
    EXPECT_FLOAT_EQ(panel.progressFill->FillAmount(), 0.0f);
    EXPECT_EQ(TextOf(panel.txtSkipCost), "15"); // 5 × 2 whole minutes + 5

    // The countdown and its bar move with the clock, once a second.
    Seconds(30.0f);
    EXPECT_EQ(TextOf(panel.txtTime), "0:01:30");
    EXPECT_NEAR(panel.progressFill->FillAmount(), 0.25f, 0.01f);
    EXPECT_EQ(TextOf(panel.txtSkipCost), "10");

    // Run out: the body goes, and the floor's own build button takes over for the final unlock.
    Seconds(92.0f);
    EXPECT_EQ(Floor(FLOOR4).State, FloorState::CompleteCutDown);
    EXPECT_FALSE(panel.TimeLock->ActiveInHierarchy());
    EXPECT_TRUE(Platform().GetFloorViewWithID(FLOOR4)->LockTR->ActiveInHierarchy());
    CurrencyMgr::Instance().AddCoin(PERMIT_COST);
    Frames(1);
    TapOn(Lock(FLOOR4).btnUnlock);
    EXPECT_EQ(Floor(FLOOR4).Level(), 1);
    // Floor 7, the next timed floor, stands in a room platform 2 does not have: no panel.
    EXPECT_FALSE(panel.ItemGO->ActiveSelf());
}

TEST_F(PermitPanelTest, TheAdSkipFinishesOnlyOnceTheAdWasWatched) {
    BootAtPlatformTwo(START);
    CurrencyMgr::Instance().AddCoin(PERMIT_COST);
    Frames(1);
    TapOn(Panel().btnUpgrade);
    ASSERT_EQ(Floor(FLOOR4).State, FloorState::WaitCutDown);

    // No ad can be shown here: the player is told, and the construction runs on.
    TapOn(Panel().btnAD);
    Frames(10);
    EXPECT_EQ(Floor(FLOOR4).State, FloorState::WaitCutDown);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), "Not AD Ready,Please Wait!");

    // Ad-free, the reward comes at once: the construction is done and the body gives way.
    LocalSave::SetInt("REMOVE_AD_PLUS_KEY", 1);
    NoAdsMgr::Instance().Init();
    TapOn(Panel().btnAD);
    EXPECT_EQ(Floor(FLOOR4).State, FloorState::CompleteCutDown);
    EXPECT_EQ(Floor(FLOOR4).UnlockTime(), 0);
    EXPECT_FALSE(Panel().TimeLock->ActiveInHierarchy());
    EXPECT_EQ(Floor(FLOOR4).Level(), 0); // the final unlock is still the player's
}

TEST_F(PermitPanelTest, PermitCountdownAndDiamondSkipCarryAcrossRestarts) {
    // First run: the permit is bought, then the game ends a minute later.
    int code = testing_support::RunInChild([this] {
        BootAtPlatformTwo(START);
        CurrencyMgr::Instance().AddCoin(PERMIT_COST);
        Frames(1);
        TapOn(Panel().btnUpgrade);
        PHASE_CHECK(Floor(FLOOR4).State == FloorState::WaitCutDown);
        Seconds(20.0f);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);

    // Second run, 40 s of wall time later: the countdown goes on from the stored start.
    code = testing_support::RunInChild([this] {
        BootAgain(START + 60);
        PHASE_CHECK(Floor(FLOOR4).State == FloorState::WaitCutDown);
        PHASE_CHECK(Panel().BuildingPermitPending->ActiveInHierarchy());
        Seconds(1.0f);
        PHASE_CHECK(TextOf(Panel().txtTime) == "0:00:59" || TextOf(Panel().txtTime) == "0:01:00");
        PHASE_CHECK(Panel().progressFill->FillAmount() > 0.49f);
        // No diamonds: the tip, nothing taken.
        TapOn(Panel().btnSkip);
        PHASE_CHECK(!tips.empty() && tips.back() == "Not much diamonds");
        PHASE_CHECK(Floor(FLOOR4).State == FloorState::WaitCutDown);
        CurrencyMgr::Instance().AddDiamond(100.0);
        Frames(1);
        const int cost = Floor(FLOOR4).GetSkipUnlockTimeCost();
        PHASE_CHECK(cost == 5); // under a whole minute left: 5 × 0 + 5
        TapOn(Panel().btnSkip);
        PHASE_CHECK(Floor(FLOOR4).State == FloorState::CompleteCutDown);
        PHASE_CHECK(CurrencyMgr::Instance().Diamond() == 100.0 - cost);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);

    // Third run: the skip held; the floor waits for its final unlock on its own button.
    BootAgain(START + 120);
    EXPECT_EQ(Floor(FLOOR4).State, FloorState::CompleteCutDown);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 95.0);
    EXPECT_FALSE(Panel().TimeLock->ActiveInHierarchy());
    FloorView* view = Platform().GetFloorViewWithID(FLOOR4);
    ASSERT_TRUE(view->LockTR->ActiveInHierarchy());
    EXPECT_EQ(TextOf(Lock(FLOOR4).txtCost), ToolMgr::ACNum(PERMIT_COST, false, 3));
}

TEST_F(PermitPanelTest, TheBuildButtonShowsItsPriceGreysOutAndPulsesOnlyWhileAffordable) {
    // Platform 1 bought, floor 1 built: floor 2 (8,000) can be built now.
    engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(START * 1000));
    SaveInt("Factory_Platform_Lv_1", 1);
    SaveInt("FLOOR_LEVEL_1_1", 1);
    Boot();
    Frames(3);
    FloorView* view = Platform().GetFloorViewWithID(2);
    ASSERT_TRUE(view->LockTR->ActiveInHierarchy());
    FloorUI& lock = Lock(2);
    EXPECT_EQ(TextOf(lock.txtCost), ToolMgr::ACNum(8000.0, false, 3));
    ASSERT_LT(Cash(), 8000.0);
    EXPECT_TRUE(lock.lockTr->ActiveSelf());
    EXPECT_FALSE(lock.IsPulsing());
    EXPECT_FALSE(Platform().GetFloorViewWithID(3)->LockTR->ActiveInHierarchy()); // needs floor 2 first
    EXPECT_FALSE(Panel().ItemGO->ActiveSelf());                                  // no timed floor is next

    // Tapped while short: nothing happens (the overlay says it already).
    TapOn(lock.btnUnlock);
    EXPECT_EQ(Floor(2).Level(), 0);

    // The cash arrives: the overlay goes and the pulse starts; it grows the button over time.
    CurrencyMgr::Instance().AddCoin(9000.0);
    Frames(1);
    EXPECT_FALSE(lock.lockTr->ActiveSelf());
    ASSERT_TRUE(lock.IsPulsing());
    Seconds(0.25f);
    EXPECT_GT(lock.btnUnlock->GetNode()->LocalScale().x, 1.05f);

    // Spent elsewhere: the pulse stops at scale 1; back again: it restarts.
    CurrencyMgr::Instance().MinusCoin(5000.0);
    Frames(1);
    EXPECT_FALSE(lock.IsPulsing());
    EXPECT_FLOAT_EQ(lock.btnUnlock->GetNode()->LocalScale().x, 1.0f);
    EXPECT_TRUE(lock.lockTr->ActiveSelf());
    CurrencyMgr::Instance().AddCoin(5000.0);
    Frames(1);
    EXPECT_TRUE(lock.IsPulsing());

    const double before = Cash();
    TapOn(lock.btnUnlock);
    EXPECT_EQ(Floor(2).Level(), 1);
    EXPECT_DOUBLE_EQ(Cash(), before - 8000.0);
    // Built: the machine shows, and the next floor's button comes up.
    EXPECT_TRUE(view->Root->ActiveInHierarchy());
    EXPECT_FALSE(view->LockTR->ActiveInHierarchy());
    EXPECT_TRUE(Platform().GetFloorViewWithID(3)->LockTR->ActiveInHierarchy());
}

TEST_F(PermitPanelTest, TheFirstFloorsButtonReadsFreeAndBuildsWithoutCash) {
    // The factory is bought, nothing is built yet: floor 1 costs nothing.
    engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(START * 1000));
    SaveInt("Factory_Platform_Lv_1", 1);
    Boot();
    Frames(3);
    FloorUI& lock = Lock(1);
    EXPECT_EQ(TextOf(lock.txtCost), "Free");
    EXPECT_FALSE(lock.lockTr->ActiveSelf());
    EXPECT_TRUE(lock.IsPulsing());
    const double before = Cash();
    TapOn(lock.btnUnlock);
    EXPECT_EQ(Floor(1).Level(), 1);
    EXPECT_DOUBLE_EQ(Cash(), before);
}

TEST_F(PermitPanelTest, BuildingTheFloorBeforeATimedOneBringsThePermitUpAtOnce) {
    engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(START * 1000));
    SaveInt("Factory_Platform_Lv_1", 2);
    SaveInt("FLOOR_LEVEL_1_1", 1);
    SaveInt("FLOOR_LEVEL_2_1", 1);
    Boot();
    Frames(3);
    EXPECT_FALSE(Panel().ItemGO->ActiveSelf()); // floor 3 is next, and it has no timer
    CurrencyMgr::Instance().AddCoin(1e6);
    Frames(1);
    TapOn(Lock(3).btnUnlock);
    ASSERT_EQ(Floor(3).Level(), 1);
    EXPECT_TRUE(Panel().ItemGO->ActiveSelf());
    EXPECT_EQ(Panel().floorInfo, &Floor(FLOOR4));
    EXPECT_TRUE(Panel().BuildingPermit->ActiveInHierarchy());
}

// The steering lesson asks for a drag from the screen's centre: the build buttons step aside for it
// and come back once it is over.
TEST_F(PermitPanelTest, TheBuildButtonsStepAsideDuringTheSteeringLesson) {
    engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(START * 1000));
    SaveInt("Factory_Platform_Lv_1", 1);
    SaveInt("FLOOR_LEVEL_1_1", 1);
    Boot();
    Frames(3);
    FloorUI& lock = Lock(2);
    ASSERT_TRUE(lock.btnUnlock->GetNode()->ActiveInHierarchy());
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::CtrlPlatform;
    Frames(1);
    EXPECT_FALSE(lock.btnUnlock->GetNode()->ActiveInHierarchy());
    const glm::vec2 at = lock.btnUnlock->GetNode()->GetComponent<engine::RectTransform>()->ScreenCenter();
    EXPECT_EQ(engine::EventSystem::Raycast(at), nullptr) << "nothing of the UI under the finger";
    TutorialMgr::CurTutorial = TutorialType::Null; // the lesson done, the tutorial with it
    Frames(1);
    EXPECT_TRUE(lock.btnUnlock->GetNode()->ActiveInHierarchy());
}

// A slot takes taps only where a tap does something: a built machine, or an empty slot the tap
// builds. A slot waiting for its permit lets taps through to the control room beside it.
TEST_F(PermitPanelTest, OnlyBuiltAndBuildableSlotsTakeTaps) {
    engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(START * 1000));
    SaveInt("Factory_Platform_Lv_1", 1);
    SaveInt("FLOOR_LEVEL_1_1", 1);
    Boot();
    Frames(3);
    auto tappable = [this](int id) { return Platform().GetFloorViewWithID(id)->clickBox->Enabled(); };
    EXPECT_TRUE(tappable(1));  // built
    EXPECT_TRUE(tappable(2));  // next, built by a tap
    EXPECT_FALSE(tappable(3)); // not yet reachable
    EXPECT_FALSE(tappable(4)); // timed: waits for its permit
    CurrencyMgr::Instance().AddCoin(1e6);
    ASSERT_TRUE(Floor(2).TryUnlock(false, false, false));
    Frames(1);
    EXPECT_EQ(Floor(2).Level(), 1);
    EXPECT_TRUE(tappable(2));
    EXPECT_TRUE(tappable(3)); // the next one now
}

// The first-launch tutorial as a player walks it: the whole game booted in-process on a fresh save,
// each step moved on by what the player's taps cause (a window reported open or closed, a real
// upgrade, a drag), and what the next launch does after a quit or a crash in the middle.

#include "meta/TutorialMgr.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/Launch.h"
#include "meta/TutorialView.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <vector>

namespace {

using State = BaseTutorialState;
using testing_support::RunInChild;

// Records what the tutorial asks of the screens.
struct RecordingView final : TutorialView {
    std::vector<FingerPoint> fingers;
    int showButtons = 0;
    int goldTrees = 0;
    int cameraResets = 0;
    void OnFingerChange(FingerPoint point) override { fingers.push_back(point); }
    void ShowMainButtons() override { ++showButtons; }
    void SpawnGoldTree() override { ++goldTrees; }
    void ResetCameraDefaultPos() override { ++cameraResets; }
};

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        TutorialView::Set(&view);
    }
    ~TutorialTest() override { TutorialView::Set(nullptr); }

    void Boot() {
        engine::Node::Create("Launch")->AddComponent<Launch>();
        Frame();
        // The main screen installs itself as the view when it is built; record in its place.
        TutorialView::Set(&view);
    }
    void Frame(double seconds = 1.0 / 60.0) { engine.Frame(seconds); }
    // Whole frames of 0.1 s.
    void Play(double seconds) {
        for (long n = std::lround(seconds / 0.1); n > 0; --n)
            Frame(0.1);
    }
    static void Quit() { engine::Engine::Current().NotifyQuit(); }

    static TutorialMgr& Tutorial() { return TutorialMgr::Instance(); }
    static State Step() { return TutorialMgr::baseTutorialState; }
    static FactoryInfo& Factory1() { return *FactoryMgr::Instance().GetFactoryInfoFromID(1); }
    static FloorInfo& Floor(int index) { return *Factory1().GetFloorInfoFromIndex(index); }

    // The player's taps, step by step, as the windows and views report them.
    void WalkUpgradePlatform() {
        Tutorial().OnCameraStart();
        ASSERT_EQ(Step(), State::UpgradePlatform);
        Tutorial().OnWindowOpened(TutorialWindow::CtrlRoomUpgrade);
        ASSERT_FALSE(Tutorial().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade));
        ASSERT_TRUE(Factory1().TryUpgradePlatform());
        ASSERT_TRUE(Tutorial().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade));
        Tutorial().OnWindowClosed(TutorialWindow::CtrlRoomUpgrade);
    }
    void WalkUpgradeMachine() {
        // Floor 1 is built from the scene, which announces it with the new-floor window.
        if (Floor(0).Level() == 0) {
            ASSERT_TRUE(Floor(0).TryUnlock(false, false, false));
        }
        Tutorial().OnWindowOpened(TutorialWindow::NewFloor);
        ASSERT_EQ(Tutorial().CurrentFinger(), FingerPoint::NewFloorOkButton);
        Tutorial().OnWindowClosed(TutorialWindow::NewFloor);
        ASSERT_EQ(Tutorial().CurrentFinger(), FingerPoint::FirstFloor);
        Tutorial().OnWindowOpened(TutorialWindow::MachineUpgrade);
        CurrencyMgr::Instance().AddCoin(Floor(0).GetUpgradeCost());
        ASSERT_TRUE(Floor(0).TryUpgrade());
        Tutorial().OnWindowClosed(TutorialWindow::MachineUpgrade);
    }
    void WalkUnlockSecondFloor() {
        CurrencyMgr::Instance().AddCoin(Floor(1).GetUnlockCost());
        ASSERT_TRUE(Floor(1).TryUnlock(false, false, false));
        Tutorial().OnWindowOpened(TutorialWindow::MachineUpgrade);
        Tutorial().OnWindowClosed(TutorialWindow::MachineUpgrade);
    }
    // Up to (not into) the step `stop`.
    void WalkTo(State stop) {
        if (stop == State::Welcome)
            return;
        if (stop == State::UpgradePlatform) {
            Tutorial().OnCameraStart();
            return;
        }
        WalkUpgradePlatform();
        if (stop == State::UpgradeMachine || HasFatalFailure())
            return;
        WalkUpgradeMachine();
        if (stop == State::UnlockSecondFloor || HasFatalFailure())
            return;
        WalkUnlockSecondFloor();
    }

    testing_support::TempDir saveDir;
    engine::LogCapture log;
    engine::Engine engine;
    RecordingView view;
};

TEST_F(TutorialTest, AFreshSaveWalksTheFourStepsByThePlayersActions) {
    Boot();
    ASSERT_TRUE(TutorialMgr::InBaseTutorial());
    EXPECT_EQ(Tutorial().GameCount(), 1);
    // The camera rig starts inside the boot's frame, which takes the tutorial past Welcome.
    EXPECT_EQ(Step(), State::UpgradePlatform);
    EXPECT_TRUE(TutorialMgr::IsFeatureLocked(TutorialFeature::MainPanels));
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::ControlRoom);

    Tutorial().OnCameraStart();
    EXPECT_EQ(Step(), State::UpgradePlatform) << "a second start changes nothing";

    // Upgrading the platform elsewhere (no window) does not let the step go.
    Tutorial().OnWindowOpened(TutorialWindow::CtrlRoomUpgrade);
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::CtrlRoomUpgradeButton);
    EXPECT_FALSE(Tutorial().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade));
    ASSERT_TRUE(Factory1().TryUpgradePlatform());
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::CtrlRoomCloseButton);
    EXPECT_TRUE(Tutorial().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade));
    Tutorial().OnWindowClosed(TutorialWindow::CtrlRoomUpgrade);
    EXPECT_EQ(Step(), State::UpgradeMachine);
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::FirstFloor);
    EXPECT_TRUE(TutorialMgr::IsFeatureLocked(TutorialFeature::FreeUpgradeAd));

    Tutorial().OnWindowOpened(TutorialWindow::MachineUpgrade);
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::MachineUpgradeButton);
    EXPECT_FALSE(Tutorial().CanCloseWindow(TutorialWindow::MachineUpgrade));
    if (Floor(0).Level() == 0) {
        ASSERT_TRUE(Floor(0).TryUnlock(false, false, false));
    } else {
        CurrencyMgr::Instance().AddCoin(Floor(0).GetUpgradeCost());
        ASSERT_TRUE(Floor(0).TryUpgrade());
    }
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::MachineCloseButton);
    Tutorial().OnWindowClosed(TutorialWindow::MachineUpgrade);
    EXPECT_EQ(Step(), State::UnlockSecondFloor);
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::None);
    EXPECT_EQ(view.showButtons, 1);
    EXPECT_FALSE(TutorialMgr::IsFeatureLocked(TutorialFeature::MainPanels));
    EXPECT_FALSE(TutorialMgr::IsFeatureLocked(TutorialFeature::CameraZoom));

    // Closing a machine window before floor 2 stands does not move on.
    Tutorial().OnWindowOpened(TutorialWindow::MachineUpgrade);
    Tutorial().OnWindowClosed(TutorialWindow::MachineUpgrade);
    EXPECT_EQ(Step(), State::UnlockSecondFloor);
    WalkUnlockSecondFloor();
    EXPECT_EQ(Step(), State::CtrlPlatform);
    EXPECT_TRUE(TutorialMgr::IsFeatureLocked(TutorialFeature::SceneTaps));

    // One second in, the gold tree is forced; its arrow brings the finger to the centre.
    Play(0.9);
    EXPECT_EQ(view.goldTrees, 0);
    Play(0.2);
    EXPECT_EQ(view.goldTrees, 1);
    engine::Node* tree = engine::Node::Create("GoldTree");
    Send::SendMsg(SendType::ArrowTo, {tree, tree});
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::ScreenCentre);
    ASSERT_NE(Tutorial().FingerTarget(), nullptr);
    EXPECT_TRUE(Tutorial().FingerTarget()->press);

    testing_support::BusRecorder bus({SendType::TutorialChange});
    Send::SendMsg(SendType::CtrlDragPlatform, {0.5f});
    EXPECT_FALSE(TutorialMgr::InBaseTutorial());
    EXPECT_EQ(Tutorial().TutorialID(), 2);
    EXPECT_EQ(LocalSave::GetInt(TutorialMgr::TUTORIAL_ID_KEY, 0), 2);
    EXPECT_EQ(Step(), State::None);
    EXPECT_EQ(bus.Count(SendType::TutorialChange), 1);
    EXPECT_EQ(view.cameraResets, 1);
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::None);
    for (TutorialFeature feature :
         {TutorialFeature::MainPanels, TutorialFeature::HoldToDrive, TutorialFeature::CameraZoom,
          TutorialFeature::CameraGlide, TutorialFeature::SceneTaps, TutorialFeature::FreeUpgradeAd,
          TutorialFeature::TimedGoldTrees})
        EXPECT_FALSE(TutorialMgr::IsFeatureLocked(feature));
    // A second drag finds nothing to finish.
    Send::SendMsg(SendType::CtrlDragPlatform, {0.5f});
    EXPECT_EQ(bus.Count(SendType::TutorialChange), 1);
}

TEST_F(TutorialTest, EachStepHoldsBackTheFeaturesOfItsPlace) {
    struct Row {
        State state;
        bool panels, zoom, glide, taps, ad, trees;
    };
    const Row rows[] = {
        {State::Welcome, true, true, true, false, true, true},
        {State::UpgradePlatform, true, true, true, false, true, true},
        {State::UpgradeMachine, true, true, true, false, true, true},
        {State::UnlockSecondFloor, false, false, false, false, false, true},
        {State::CtrlPlatform, false, false, false, true, false, true},
    };
    Boot();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        TutorialMgr::baseTutorialState = row.state;
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::MainPanels), row.panels);
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::HoldToDrive), row.panels);
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::CameraZoom), row.zoom);
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::CameraGlide), row.glide);
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::SceneTaps), row.taps);
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::FreeUpgradeAd), row.ad);
        EXPECT_EQ(TutorialMgr::IsFeatureLocked(TutorialFeature::TimedGoldTrees), row.trees);
    }
}

TEST_F(TutorialTest, AStepMovesOnOnlyFromItselfAndOnlyOnce) {
    Boot();
    Tutorial().OnCameraStart();
    Tutorial().OnCameraStart();
    EXPECT_EQ(Step(), State::UpgradePlatform);
    Tutorial().NextBaseTutorial(State::UpgradeMachine); // not the current step
    EXPECT_EQ(Step(), State::UpgradePlatform);

    // A window that lets go before the platform upgrade leads the player back; the step stays.
    Tutorial().OnWindowOpened(TutorialWindow::CtrlRoomUpgrade);
    Tutorial().OnWindowClosed(TutorialWindow::CtrlRoomUpgrade);
    EXPECT_EQ(Step(), State::UpgradePlatform);
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::ControlRoom);

    WalkUpgradePlatform();
    ASSERT_EQ(Step(), State::UpgradeMachine);
    // A machine upgrade with no machine window open (the free first floor built from the scene)
    // does not release a window.
    if (Floor(0).Level() == 0) {
        ASSERT_TRUE(Floor(0).TryUnlock(false, false, false));
    }
    Tutorial().OnWindowOpened(TutorialWindow::MachineUpgrade);
    EXPECT_FALSE(Tutorial().CanCloseWindow(TutorialWindow::MachineUpgrade));
}

TEST_F(TutorialTest, FloorTwoAlreadyBuiltPassesTwoStepsInOneClose) {
    Boot();
    WalkUpgradePlatform();
    ASSERT_EQ(Step(), State::UpgradeMachine);
    ASSERT_TRUE(Floor(0).Level() > 0 || Floor(0).TryUnlock(false, false, false));
    CurrencyMgr::Instance().AddCoin(Floor(1).GetUnlockCost());
    ASSERT_TRUE(Floor(1).TryUnlock(false, false, false));
    Tutorial().OnWindowOpened(TutorialWindow::MachineUpgrade);
    CurrencyMgr::Instance().AddCoin(Floor(0).GetUpgradeCost());
    ASSERT_TRUE(Floor(0).TryUpgrade());
    Tutorial().OnWindowClosed(TutorialWindow::MachineUpgrade);
    EXPECT_EQ(Step(), State::CtrlPlatform);
}

// A launch that ends in the middle of any step: the next launch skips the tutorial, and so does
// every launch after it.
class TutorialQuitTest : public TutorialTest, public ::testing::WithParamInterface<State> {};

TEST_P(TutorialQuitTest, TheNextLaunchSkipsItForGood) {
    const State stop = GetParam();
    const int first = RunInChild([this, stop] {
        Boot();
        WalkTo(stop);
        // The camera's start in the boot's frame passes Welcome: the earliest quit is right after the boot.
        const State reached = stop == State::Welcome ? State::UpgradePlatform : stop;
        if (HasFailure() || Step() != reached || !TutorialMgr::InBaseTutorial())
            return 3;
        Play(0.5);
        Quit();
        return 0;
    });
    ASSERT_EQ(first, 0);

    Boot();
    EXPECT_EQ(Tutorial().GameCount(), 2);
    EXPECT_EQ(Tutorial().TutorialID(), 2);
    EXPECT_FALSE(TutorialMgr::InBaseTutorial());
    EXPECT_FALSE(TutorialMgr::IsFeatureLocked(TutorialFeature::MainPanels));
    Tutorial().OnCameraStart();
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::None);
    // Stored as finished, so every later launch reads a finished tutorial.
    EXPECT_EQ(LocalSave::GetInt(TutorialMgr::TUTORIAL_ID_KEY, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, TutorialQuitTest,
                         ::testing::Values(State::Welcome, State::UpgradePlatform, State::UpgradeMachine,
                                           State::UnlockSecondFloor, State::CtrlPlatform));

TEST_F(TutorialTest, ACrashInTheMiddleStillCountsTheLaunch) {
    const int first = RunInChild([this] {
        Boot();
        WalkTo(State::UpgradeMachine);
        std::raise(SIGKILL); // no save, no commit at exit

        return 1;
    });
    ASSERT_EQ(first, 128 + SIGKILL);
    Boot();
    EXPECT_FALSE(TutorialMgr::InBaseTutorial());
    EXPECT_EQ(Tutorial().TutorialID(), 2);
}

TEST_F(TutorialTest, ASaveThatFinishedItNeverStartsIt) {
    LocalSave::SetInt(TutorialMgr::TUTORIAL_ID_KEY, 2);
    LocalSave::SetInt(TutorialMgr::GAME_COUNT_KEY, 0); // even counted as a first launch
    Boot();
    EXPECT_FALSE(TutorialMgr::InBaseTutorial());
    EXPECT_EQ(Tutorial().TutorialID(), 2);
    // Welcome until the first cash change, but nothing of it shows or is held back.
    EXPECT_FALSE(TutorialMgr::IsFeatureLocked(TutorialFeature::TimedGoldTrees));
    Tutorial().OnCameraStart();
    Tutorial().OnWindowOpened(TutorialWindow::CtrlRoomUpgrade);
    EXPECT_TRUE(Tutorial().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade));
    EXPECT_EQ(Tutorial().CurrentFinger(), FingerPoint::None);
    CurrencyMgr::Instance().AddCoin(1.0);
    EXPECT_EQ(Step(), State::None);
}

TEST_F(TutorialTest, DamagedCountsAreLoggedAndNeverReplayTheTutorial) {
    LocalSave::SetInt(TutorialMgr::TUTORIAL_ID_KEY, -4);
    LocalSave::SetInt(TutorialMgr::GAME_COUNT_KEY, -9);
    Boot();
    EXPECT_FALSE(TutorialMgr::InBaseTutorial());
    EXPECT_EQ(Tutorial().TutorialID(), 2);
    EXPECT_GE(Tutorial().GameCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TutorialID -4"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameCount -9"));
}

} // namespace

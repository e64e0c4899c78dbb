#include "game/Launch.h"
#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "core/Subscriptions.h"
#include "economy/OfflineMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Camera.h"
#include "save/LocalSave.h"
#include "scene/CameraCtrl.h"
#include "scene/CameraHooks.h"
#include "support/TestSupport.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Counts the boot-related messages and notes what it saw when each arrived.
struct BusSpy {
    int saveGame = 0;
    int focusOn = 0;
    bool pausedAtSave = false;
    std::vector<double> playAtSave; // the launch's play seconds at each SaveGame
    void OnSaveGame(MsgArgs) {
        ++saveGame;
        pausedAtSave = OfflineMgr::Instance().IsPaused();
        playAtSave.push_back(Launch::Instance().PlaySeconds());
    }
    void OnFocusOn(MsgArgs) { ++focusOn; }
    BusSpy() {
        subscriptions.Add<&BusSpy::OnSaveGame>(SendType::SaveGame, this);
        subscriptions.Add<&BusSpy::OnFocusOn>(SendType::FocusOn, this);
    }
    Subscriptions subscriptions;
};

// Added after Launch, so it runs after Launch in every frame pass.
class FirstUpdateProbe : public engine::Component {
public:
    std::optional<BattleState> firstSeen;

protected:
    void Update() override {
        if (!firstSeen)
            firstSeen = BattleMgr::Instance().state;
    }
};

class LaunchTest : public ::testing::Test {
protected:
    LaunchTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    }
    testing_support::TempDir saveDir;
    LogCapture log;
    engine::Engine engine;
    BusSpy spy;
    void Boot() {
        engine::Node::Create("Launch")->AddComponent<Launch>();
        engine.Frame(1.0 / 60.0);
    }
};

TEST_F(LaunchTest, TheWholeBootRunsInsideTheFirstFrame) {
    engine::Node* launchNode = engine::Node::Create("Launch");
    launchNode->AddComponent<Launch>();
    auto* probe = engine::Node::Create("Probe")->AddComponent<FirstUpdateProbe>();
    EXPECT_TRUE(log.Contains(LogLevel::Info, " Launch Awake Begin......"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, " Factory Version:1.3.0"));
    EXPECT_NE(launchNode->GetComponent<CoDelegator>(), nullptr);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None);

    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    ASSERT_TRUE(probe->firstSeen.has_value());
    EXPECT_EQ(*probe->firstSeen, BattleState::Game);
    // Loading's window is closed by the switch to Main, whose windows are open.
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopDataWindow"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "per-frame play updates begin at frame 1"));
}

TEST_F(LaunchTest, TheBootBuildsTheCameraRigAndItsWindowHooks) {
    Boot();
    ASSERT_TRUE(CameraCtrl::HasInstance());
    CameraCtrl& rig = CameraCtrl::Instance();
    ASSERT_NE(rig.m_camera, nullptr);
    EXPECT_EQ(engine::Camera::Main(), rig.m_camera);
    EXPECT_EQ(CameraHooks::Shared().OpenWindowCount(), 2) << "the main screen and the currency bar";
    EXPECT_EQ(log.Count(LogLevel::Error, "CameraCtrl"), 0u);
}

TEST_F(LaunchTest, TheClockTicksEveryFrameFromTheFirstOne) {
    struct SecondSpy {
        int ticks = 0;
        void OnSecond(MsgArgs) { ++ticks; }
    } seconds;
    Subscriptions subscriptions;
    subscriptions.Add<&SecondSpy::OnSecond>(SendType::RefreshSecondTime, &seconds);
    Boot(); // the first update ticks at once
    EXPECT_EQ(seconds.ticks, 1);
    for (int i = 0; i < 190; ++i) // three seconds and a few frames more
        engine.Frame(1.0 / 60.0);
    EXPECT_EQ(seconds.ticks, 4);
}

// Saves are due at whole seconds of play, so a frame that ends past a second does not push every
// later save back (a second and a bit, then the next second and a bit, never more than a second
// and a frame apart), and a frame longer than a second saves once rather than catching up.
TEST_F(LaunchTest, PlayIsSavedAtEveryWholeSecondWhateverTheFrameSteps) {
    const double boot = static_cast<double>(static_cast<float>(1.0 / 60.0));
    const double step = static_cast<double>(0.3f);
    Boot();
    for (int i = 0; i < 10; ++i) // to 3.0 s of play and a frame
        engine.Frame(0.3);
    engine.Frame(2.5); // a hitch over two seconds: 5.5 s of play
    engine.Frame(0.3);
    const std::vector<double> expected = {boot + 4 * step, boot + 7 * step, boot + 10 * step,
                                          boot + 10 * step + 2.5};
    ASSERT_EQ(spy.playAtSave.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(spy.playAtSave[i], expected[i], 1e-6) << "save " << i;
    EXPECT_NEAR(Launch::Instance().PlaySeconds(), boot + 11 * step + 2.5, 1e-6);
    // The store holds the play of the last save, in milliseconds.
    EXPECT_EQ(LocalSave::GetString(Launch::PLAY_MILLIS_KEY, ""), "5517");
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "saved at play second 5"));
    EXPECT_FALSE(log.Contains(LogLevel::Debug, "saved at play second 4"));
}

// The play the last launch saved is named at the boot, and the key starts again from 0 for this
// launch, so the store never pairs this launch's keys with the last one's play; any save (here the
// focus loss) writes the play so far.
TEST_F(LaunchTest, TheStoreHoldsThisLaunchsPlayFromTheBootOn) {
    LocalSave::SetString(Launch::PLAY_MILLIS_KEY, "4250");
    Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "the last launch saved at 4.250 s of its play"));
    EXPECT_EQ(LocalSave::GetString(Launch::PLAY_MILLIS_KEY, ""), "0");
    for (int i = 0; i < 29; ++i)
        engine.Frame(1.0 / 60.0);
    engine.NotifyFocus(false);
    EXPECT_EQ(LocalSave::GetString(Launch::PLAY_MILLIS_KEY, ""), "500");
}

TEST_F(LaunchTest, SwitchingToTheCurrentStateIsAnErrorAndChangesNothing) {
    Boot();
    ASSERT_EQ(log.Count(LogLevel::Info, "BattleMgr.StartBattle"), 1u);
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_EQ(log.Count(LogLevel::Error, "The Same State, Please Check Code"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "BattleMgr.StartBattle"), 1u);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

TEST_F(LaunchTest, AnUndefinedStateIsLoggedAfterTheStateFieldsChanged) {
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Undefined:"));
    EXPECT_EQ(static_cast<int>(GameStateMgr::Instance().curState), 9);
}

TEST_F(LaunchTest, LosingFocusSavesOnceAndGainingFocusOnlyAnnounces) {
    Boot();
    engine.NotifyFocus(false);
    EXPECT_EQ(spy.saveGame, 1);
    EXPECT_EQ(spy.focusOn, 0);
    EXPECT_TRUE(OfflineMgr::Instance().IsPaused());
    engine.NotifyFocus(true);
    EXPECT_EQ(spy.saveGame, 1);
    EXPECT_EQ(spy.focusOn, 1);
    EXPECT_FALSE(OfflineMgr::Instance().IsPaused());
}

TEST_F(LaunchTest, QuittingRecordsThePauseBeforeSaving) {
    Boot();
    engine.NotifyQuit();
    EXPECT_EQ(spy.saveGame, 1);
    EXPECT_TRUE(spy.pausedAtSave);
}

TEST(SingletonMonoBehaviorTest, FirstAccessCreatesANodeNamedAfterTheType) {
    engine::Engine engine;
    CoDelegator& delegator = CoDelegator::Instance();
    ASSERT_NE(delegator.GetNode(), nullptr);
    EXPECT_EQ(delegator.GetNode()->Name(), "CoDelegator");
    EXPECT_EQ(engine.GetScene().Find("CoDelegator"), delegator.GetNode());
    EXPECT_EQ(&CoDelegator::Instance(), &delegator);
}

TEST(SingletonMonoBehaviorTest, ASecondInstanceDestroysItselfAndItsNode) {
    engine::Engine engine;
    LogCapture log;
    CoDelegator& first = CoDelegator::Instance();
    engine::Node* extra = engine::Node::Create("Extra");
    extra->AddComponent<CoDelegator>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "has instance destory CoDelegator"), 1u);
    engine::NodeRef ref = extra->Ref();
    engine.Frame(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(&CoDelegator::Instance(), &first);
}

TEST(SingletonMonoBehaviorTest, AnExistingComponentIsFoundBeforeOneIsCreated) {
    engine::Engine engine;
    engine::Node* host = engine::Node::Create("Host");
    CoDelegator* placed = host->AddComponent<CoDelegator>();
    EXPECT_EQ(&CoDelegator::Instance(), placed);
    EXPECT_EQ(engine.GetScene().Find("CoDelegator"), nullptr);
}

} // namespace

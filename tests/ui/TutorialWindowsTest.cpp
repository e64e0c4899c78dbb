// The windows in the first launch's tutorial: the panels wait, a still hold does not steer yet,
// the machine window holds its close until its upgrade is bought, and the finger goes where the
// tutorial points.

#include "GameUiFixture.h"
#include "core/LanguageMgr.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/TutorialMgr.h"
#include "ui/CtrlRoomUpgradeWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/MainWindow.h"

using namespace ui_game;

namespace {

class TutorialWindowsTest : public GameUiFixture {
public:
    // A first launch: the tutorial runs.
    void BeforeBoot() override { LocalSave::SetInt(TutorialMgr::TUTORIAL_ID_KEY, 1); }
};

TEST_F(TutorialWindowsTest, ThePanelsAndTheHoldWaitForTheSecondMachine) {
    ASSERT_TRUE(TutorialMgr::InBaseTutorial());
    ASSERT_TRUE(FactoryMgr::Instance().HasIncome());
    EXPECT_FALSE(Active("MainWindow/Root/Bottom/BtnCollect"));
    engine::Input::InjectDown({270.0f, 560.0f});
    Frames(45);
    EXPECT_FALSE(Active("MainWindow/Root/Joystick"));
    engine::Input::InjectUp({270.0f, 560.0f});
    Frames(1);
}

TEST_F(TutorialWindowsTest, TheMachineWindowHoldsItsCloseUntilTheUpgradeAndTheFingerPointsAtIt) {
    TutorialMgr::Instance().OnCameraStart();
    // The control-room step, done by hand.
    TutorialMgr::Instance().OnWindowOpened(TutorialWindow::CtrlRoomUpgrade);
    SetCash(1e9);
    ASSERT_TRUE(Factory()->TryUpgradePlatform());
    TutorialMgr::Instance().OnWindowClosed(TutorialWindow::CtrlRoomUpgrade);
    ASSERT_TRUE(TutorialMgr::InBaseState(BaseTutorialState::UpgradeMachine));

    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    EXPECT_FALSE(Active("MachineUpgradeWindow/Root/BG/Upgrade/upgrade/btnads"))
        << "no free ad during the step";
    Tap("MachineUpgradeWindow/Root/BG/btnClose");
    Frames(30);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow")) << "held until the upgrade";
    EXPECT_TRUE(MainWindow::Instance()->finger->ActiveInHierarchy());

    Tap("MachineUpgradeWindow/Root/BG/Upgrade/upgrade/btnupgrade");
    Tap("MachineUpgradeWindow/Root/BG/btnClose");
    Frames(30);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow"));
    EXPECT_FALSE(TutorialMgr::InBaseState(BaseTutorialState::UpgradeMachine));
}

TEST_F(TutorialWindowsTest, TheHintUnderTheFingerFollowsTheLanguageAndStaysOnTheScreen) {
    TutorialMgr::Instance().OnCameraStart();
    Frames(5);
    MainWindow* main = MainWindow::Instance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->fingerHint, nullptr);
    ASSERT_TRUE(main->fingerHint->ActiveInHierarchy());
    EXPECT_EQ(main->txtFingerHint->GetText(), "Tap the control room");
    auto* plate = main->fingerHint->GetComponent<engine::RectTransform>();
    const float english = plate->Size().x;

    LanguageMgr::Instance().SwitchLanguage(40);
    Frames(2);
    EXPECT_EQ(main->txtFingerHint->GetText(), "点击控制室");
    EXPECT_LT(plate->Size().x, english) << "the plate hugs the shorter text";
    const auto corners = plate->ScreenCorners();
    EXPECT_GE(corners[0].x, 0.0f);
    EXPECT_LE(corners[2].x, static_cast<float>(engine::Screen::Width()));

    // A step with its finger on a button at the window's right keeps the whole hint on the screen.
    WindowMgr::Instance().OpenWindow<CtrlRoomUpgradeWindow>();
    Frames(30);
    ASSERT_EQ(TutorialMgr::Instance().CurrentFinger(), FingerPoint::CtrlRoomUpgradeButton);
    EXPECT_EQ(main->txtFingerHint->GetText(), "升级平台");
    const auto edge = plate->ScreenCorners();
    EXPECT_GE(edge[0].x, 0.0f);
    EXPECT_LE(edge[2].x, static_cast<float>(engine::Screen::Width()));
    LanguageMgr::Instance().SwitchLanguage(10);
}

} // namespace

// The main screen's columns and flights over the booted game: tips reuse their buttons, the timer
// rows follow their messages, the flying bonus needs income, coins fly to the counters, and the
// gold-tree arrow gives up a tree behind the platform.

#include "GameUiFixture.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyType.h"
#include "meta/TipInfo.h"
#include "ui/MainWindow.h"
#include "ui/SceneHooks.h"
#include "ui/TopDataWindow.h"

using namespace ui_game;
using engine::Node;

namespace {

// Drives the booted main screen from outside: a test sends a message or sets a manager's field,
// runs frames, then reads the node tree and the window's own proxies. The column helpers look
// under LeftPanel and count active children, because a column keeps hidden buttons for reuse and
// its plain child count says little. Managers, windows and scene hooks are shared objects, so what
// a test changes in them is seen by the code it steps next.
class MainPanelsTest : public GameUiFixture {
public:
    // The arrow test stores its own projection in the shared hooks; putting default hooks back
    // keeps a later test in the same process from using it.
    void TearDown() override { SceneHooks::Shared() = SceneHooks{}; }
    static Node* Column(const char* name) {
        return Find(std::string("MainWindow/Root/Top/LeftPanel/") + name);
    }
    // Looks at direct children and their own active flag only. It hides the fixture's function of
    // the same name, which reads a text by path, so that one is called below as
    // GameUiFixture::Shown.
    static int Shown(Node* column) {
        int count = 0;
        for (size_t i = 0; i < column->ChildCount(); ++i)
            count += column->Child(i)->ActiveSelf() ? 1 : 0;
        return count;
    }
    static float Height(Node* column) { return column->GetComponent<engine::RectTransform>()->Size().y; }
};

TEST_F(MainPanelsTest, TipsReuseHiddenButtonsTheNewestLastAndTheColumnGrowsWithThem) {
    Node* tips = Column("Tip");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(Height(tips), 0.0f);
    // The message carries the addresses of these locals and the view keeps the pointer, so they
    // must outlive the frames that follow.
    TipInfo first(TipType::Guide), second(TipType::Guide);
    Send::SendMsg(SendType::ShowTip, {&first});
    Send::SendMsg(SendType::ShowTip, {&second});
    Frames(1);
    EXPECT_EQ(Shown(tips), 2);
    const float two = Height(tips);
    EXPECT_GT(two, 0.0f);
    MainWindow* main = MainWindow::Instance();
    // A reference, so the later size check sees the live list: still 2 after the third tip means a
    // button was reused, where a new one would make it 3.
    auto& views = main->topPanelProxy->tipPanelProxy->viewList;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1]->go->SiblingIndex() + 1, tips->ChildCount()) << "the newest is last";

    // A tap hands the tip on and frees its button; the next tip takes that button again.
    Node* firstButton = views[0]->go;
    engine::Input::InjectTap(
        firstButton->Find("BtnInformation")->GetComponent<engine::RectTransform>()->ScreenCenter());
    Frames(1);
    EXPECT_EQ(Shown(tips), 1);
    EXPECT_LT(Height(tips), two);
    TipInfo third(TipType::Guide);
    Send::SendMsg(SendType::ShowTip, {&third});
    Frames(1);
    EXPECT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->tipInfo, &third);
    // Reuse moves the button among its siblings but not in viewList: views[0] is now the last
    // child on screen.
    EXPECT_EQ(firstButton->SiblingIndex() + 1, tips->ChildCount());
    EXPECT_EQ(Height(tips), two);
}

TEST_F(MainPanelsTest, TimerRowsFollowTheirMessagesAndShowTheTimeLeft) {
    Node* timers = Column("TimeProgress");
    EXPECT_EQ(Shown(timers), 0);
    FactoryMgr::Instance().boostTime = 125.0f;
    Send::SendMsg(SendType::SpeedBoostOpen, {true});
    Frames(1);
    EXPECT_EQ(Shown(timers), 1);
    EXPECT_TRUE(Active("MainWindow/Root/Top/LeftPanel/TimeProgress/BoostTime"));
    // The expected text is computed from the time left now, not from 125, since the frame just run
    // may have used some of it.
    EXPECT_EQ(GameUiFixture::Shown("MainWindow/Root/Top/LeftPanel/TimeProgress/BoostTime/Text"),
              ToolMgr::GetTimeDesc(static_cast<float>(FactoryMgr::Instance().GetBoostTime()), true));
    Send::SendMsg(SendType::AutoCollectOpen, {true});
    Frames(1);
    EXPECT_EQ(Shown(timers), 2);
    // Almost all of the 125 seconds remain here, so it is the message that takes the row away, not
    // the timer running out.
    Send::SendMsg(SendType::SpeedBoostOpen, {false});
    Send::SendMsg(SendType::AutoCollectOpen, {false});
    Frames(1);
    EXPECT_EQ(Shown(timers), 0);
    EXPECT_EQ(Height(timers), 0.0f);
}

TEST_F(MainPanelsTest, TheFlyingBonusWaitsForIncomeThenOffersARewardAndLeavesAfterThirtySeconds) {
    MainWindow* main = MainWindow::Instance();
    FlyRewardProxy& fly = *main->flyRewardProxy;
    // Kept to be put back below, because the coin reward is checked against it: 300 seconds of
    // income, so 20 a second would give 6000.
    const double income = FactoryMgr::Instance().FactoriesPerSecondIncome;
    FactoryMgr::Instance().FactoriesPerSecondIncome = 0.0;
    BoostMgr::Instance().IsShowFly = true;
    Frames(2);
    EXPECT_FALSE(fly.ItemGO->ActiveSelf()) << "no income, no bonus";
    FactoryMgr::Instance().FactoriesPerSecondIncome = income;
    Frames(2);
    ASSERT_TRUE(fly.ItemGO->ActiveSelf());
    if (fly.curRewardType == FlyRewardType::Coin) {
        EXPECT_DOUBLE_EQ(fly.reward, income * 300.0);
    }
    BoostMgr::Instance().IsShowFly = false;
    // 60 * 33 is 1980 frames, or 33 seconds at sixty frames a second: the 30 seconds of the offer
    // and three more for leaving.
    for (int i = 0; i < 60 * 33; ++i)
        engine.Frame(DT);
    EXPECT_FALSE(fly.ItemGO->ActiveSelf()) << "gone after its 30 s and the flight out";
}

TEST_F(MainPanelsTest, FiveDiamondsFlyToTheirCounterWhichChangesOnlyWithItsMessage) {
    TopDataWindow* top = TopDataWindow::Instance();
    const std::string before = GameUiFixture::Shown("TopDataWindow/Root/BG/Diamond/Text");
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Diamond, glm::vec3(270, 480, 0), 5});
    Frames(1);
    EXPECT_EQ(top->FlyingCount(), 5);
    EXPECT_EQ(GameUiFixture::Shown("TopDataWindow/Root/BG/Diamond/Text"), before);
    CurrencyMgr::Instance().Diamond(777);
    Frames(1);
    EXPECT_EQ(GameUiFixture::Shown("TopDataWindow/Root/BG/Diamond/Text"), "777");
    Frames(150);
    EXPECT_EQ(top->FlyingCount(), 0) << "every icon reached the counter and went";
    // A message with the wrong kinds is refused with a log line, not a crash.
    engine::LogCapture log;
    // Three plain ints stand where a currency type, a start point and a count belong. The log
    // capture has to exist before this call to hold the error.
    Send::SendMsg(SendType::ShowFlyCoin, {1, 2, 3});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ShowFlyCoin"));
    EXPECT_EQ(top->FlyingCount(), 0);
}

TEST_F(MainPanelsTest, TheGoldTreeArrowGivesUpATreeBehindThePlatform) {
    Node* platform = Node::Create("Platform");
    Node* tree = Node::Create("GoldTree");
    tree->SetPosition({0.0f, 0.0f, 30.0f});
    // Gives the same screen point for whatever node is asked, so moving the tree later changes its
    // world position alone.
    SceneHooks::Shared().worldToScreen = [](const Node*, float& x, float& y) {
        x = 900.0f; // off the right edge
        y = 480.0f;
        return true;
    };
    Send::SendMsg(SendType::ArrowTo, {tree, platform});
    Frames(1);
    ASSERT_TRUE(Active("MainWindow/Root/Center/Arrow"));
    EXPECT_TRUE(Active("MainWindow/Root/Center/Arrow/arrow"));
    EXPECT_EQ(GameUiFixture::Shown("MainWindow/Root/Center/Arrow/layout/Meter"), "30m");
    Node* arrow = Find("MainWindow/Root/Center/Arrow");
    EXPECT_GT(arrow->LocalPosition().x, 0.0f) << "on the right edge of the ellipse";

    // From 30 in front to 5 behind along z; with the projection unchanged, the side of the
    // platform is what ends the arrow and clears its target.
    tree->SetPosition({0.0f, 0.0f, -5.0f});
    Frames(1);
    EXPECT_FALSE(Active("MainWindow/Root/Center")) << "behind the platform: given up";
    EXPECT_EQ(MainWindow::Instance()->TargetTransform, nullptr);
}

} // namespace

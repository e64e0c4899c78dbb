// The spin wheel stopping on the drawn segment and paying it when it stops, the shop refusing a
// boost without diamonds, and the treasure chest paid once however often its button is tapped.

#include "GameUiFixture.h"
#include "config/RefSpin.h"
#include "economy/BoostMgr.h"
#include "engine/core/Log.h"
#include "meta/SpinInfo.h"
#include "meta/SpinMgr.h"
#include "meta/TipMgr.h"
#include "ui/GoldItemWindow.h"
#include "ui/SpinWindow.h"

#include <cmath>

using namespace ui_game;

namespace {

class MetaWindowsTest : public GameUiFixture {};

int DrawnIndex(const engine::LogCapture& log) {
    for (const engine::LogLine& line : log.Lines())
        if (line.text.rfind("Get Spin: ", 0) == 0)
            return std::stoi(line.text.substr(10));
    return -1;
}

TEST_F(MetaWindowsTest, TheWheelTurnsThreeSecondsAndStopsOnTheDrawnSegmentItThenPays) {
    CurrencyMgr::Instance().Diamond(0);
    WindowMgr::Instance().OpenWindow("SpinWindow");
    Frames(30);
    SpinWindow* window = SpinWindow::Instance();
    ASSERT_NE(window, nullptr);
    engine::LogCapture log;
    Tap("SpinWindow/Root/BG/btnHire");
    Frames(10); // the stand-in ad completes
    const int drawn = DrawnIndex(log);
    ASSERT_GT(drawn, 0) << "a spin was drawn";
    const SpinInfo* prize = SpinMgr::Instance().GetSpinInfo(drawn);
    ASSERT_NE(prize, nullptr);
    const double cashBefore = Cash();

    Frames(120); // two seconds in: still turning, nothing paid
    EXPECT_TRUE(window->IsSpinning());
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 0.0);
    Frames(90);
    ASSERT_FALSE(window->IsSpinning());

    // The segment under the pointer (at the top, angle 0) is the one drawn.
    const float z = window->spinParent->LocalEulerAngles().z;
    const SpinView* under = nullptr;
    for (const auto& view : window->viewList) {
        const float at = std::fmod(std::fmod(z + view->angle, 360.0f) + 360.0f, 360.0f);
        if (view->spinInfo && (at < 1.0f || at > 359.0f))
            under = view.get();
    }
    ASSERT_NE(under, nullptr) << "a segment stops at the pointer (wheel at " << z << ")";
    EXPECT_EQ(under->spinInfo->refSpin->Index, drawn);
    if (prize->refSpin->RewardType == RewardType::Diamond)
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), prize->GetRewardValue());
    else
        EXPECT_GE(Cash() - cashBefore, prize->GetRewardValue()) << "its cash on top of the income";
}

TEST_F(MetaWindowsTest, ABoostWithoutTheDiamondsIsRefusedAndNothingStarts) {
    CurrencyMgr::Instance().Diamond(19); // the double boost costs 20
    WindowMgr::Instance().OpenWindow("ShopWindow");
    Frames(30);
    Tap("ShopWindow/Root/Scroll/groups/Boost/plane/item_1/BG/btnBuy");
    Frames(2);
    EXPECT_EQ(Shown("MsgTipWindow/Root/imgBG/txtTitle"), "Not much diamonds");
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 19.0);
    EXPECT_TRUE(BoostMgr::Instance().GetBoostMulDes().empty()) << "no boost runs";
}

TEST_F(MetaWindowsTest, TheTreasureChestIsPaidOnceForTwoQuickTaps) {
    GoldItemWindow::OpenWindow(TipMgr::Instance().tipGift.infoList.at(1).get(), 1);
    Frames(30);
    const double reward = GoldItemWindow::Instance()->reward;
    ASSERT_GT(reward, 0.0);
    const double before = Cash();
    Tap("GoldItemWindow/Root/btnOK");
    engine::Node* button = Find("GoldItemWindow/Root/btnOK");
    if (button && button->ActiveInHierarchy())
        Tap("GoldItemWindow/Root/btnOK"); // while the window fades out
    Frames(60);
    EXPECT_FALSE(Active("GoldItemWindow"));
    // One frame of income at most besides the chest.
    EXPECT_GE(Cash() - before, reward);
    EXPECT_LT(Cash() - before, reward * 1.5);
}

} // namespace

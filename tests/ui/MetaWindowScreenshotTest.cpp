// Offscreen pictures of the CEO window and its level-up view, the achievement, mission, tip,
// treasure chest, spin and shop windows and of the main screen's boost rows, in English and
// Chinese, each checked where its template puts known controls.

#include "ShotFixture.h"
#include "economy/BoostMgr.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "meta/TipMgr.h"
#include "ui/CEOUpgradeWindow.h"
#include "ui/GoldItemWindow.h"
#include "ui/SpinWindow.h"
#include "ui/TipGiftWindow.h"
#include "ui/TipGuideWindow.h"

using namespace ui_game;

namespace {

class MetaWindowScreenshotTest : public ShotFixture {
public:
    void SetUp() override {
        ShotFixture::SetUp();
        SetCash(2.5e6);
        CurrencyMgr::Instance().Diamond(120);
        Frames(2);
    }
};

TEST_P(MetaWindowScreenshotTest, TheCEOWindow) {
    CEOMgr::Instance().RandomHire(false); // the first hire is free: the first CEO at level 1
    Open("CEOWindow");
    Shoot("ceo");
    ExpectNear(Inside("CEOWindow/Root/BG", {0.5f, 0.012f}), Hex(0xFFF6E5), "cream panel", 30);
    ExpectNear(Inside("CEOWindow/Root/BG/hire/btnHire", {0.5f, 0.35f}), Hex(0xF5A623), "orange hire button",
               40);
    // The hired CEO's row shows its level-up button; the next rows are veiled.
    ASSERT_TRUE(Active("CEOWindow/Root/BG/CEOBG/CEOS/CEO_1/BG/btnCollect"));
}

TEST_P(MetaWindowScreenshotTest, TheCEOLevelUpViewBelowAndAtTheTopLevel) {
    CEOInfo* ceo = CEOMgr::Instance().infoList.at(0).get();
    ceo->Lv(1);
    Open("CEOWindow");
    CEOUpgradeWindow::OpenWindow(ceo);
    Frames(30);
    Shoot("ceo_upgrade");
    ExpectNear(Inside("CEOUpgradeWindow/Root/BG/btnUpgrade", {0.5f, 0.35f}), Hex(0xF5A623),
               "orange level-up button", 40);
    ExpectNear(Inside("CEOUpgradeWindow/Root/BG/next", {0.04f, 0.5f}), Hex(0xF3E3C3), "next-level column",
               30);
    ceo->Lv(5);
    CEOUpgradeWindow::Instance()->Refresh();
    Frames(2);
    Shoot("ceo_upgrade_max");
    EXPECT_FALSE(Active("CEOUpgradeWindow/Root/BG/btnUpgrade"));
    EXPECT_FALSE(Active("CEOUpgradeWindow/Root/BG/next"));
    EXPECT_TRUE(Active("CEOUpgradeWindow/Root/BG/txtMax"));
}

TEST_P(MetaWindowScreenshotTest, TheAchievementWindow) {
    Open("AchievementWindow");
    Shoot("achievements");
    ExpectNear(Inside("AchievementWindow/Root/BG", {0.5f, 0.012f}), Hex(0xFFF6E5), "cream panel", 30);
}

TEST_P(MetaWindowScreenshotTest, TheMissionWindow) {
    Open("MissionWindow");
    Shoot("missions");
    ExpectNear(Inside("MissionWindow/Root/BG", {0.5f, 0.012f}), Hex(0xFFF6E5), "cream panel", 30);
}

TEST_P(MetaWindowScreenshotTest, TheGiftWindow) {
    TipGiftWindow::OpenWindow(TipMgr::Instance().tipGift.infoList.at(0).get());
    Frames(150); // the plain collect appears after two seconds
    Shoot("tip_gift");
    ASSERT_TRUE(Active("TipGiftWindow/Root/BG/btnOK"));
    ExpectNear(Inside("TipGiftWindow/Root/BG/btnAD", {0.92f, 0.25f}), Hex(0x4A90D9), "blue ad button", 40);
}

TEST_P(MetaWindowScreenshotTest, TheGuideWindow) {
    TipGuideWindow::Instance()->SetData(TipMgr::Instance().tipGuide.infoList.at(1).get());
    Open("TipGuideWindow");
    Shoot("tip_guide");
    ExpectNear(Inside("TipGuideWindow/Root/BG/btnOK", {0.5f, 0.35f}), Hex(0xF5A623), "orange go button", 40);
}

TEST_P(MetaWindowScreenshotTest, TheTreasureChestWindow) {
    GoldItemWindow::OpenWindow(TipMgr::Instance().tipGift.infoList.at(1).get(), 1);
    Shoot("treasure_chest");
    ExpectNear(Inside("GoldItemWindow/Root/btnOK", {0.5f, 0.35f}), Hex(0xF5A623), "orange sell button", 40);
}

TEST_P(MetaWindowScreenshotTest, TheSpinWindowBeforeAndAfterASpin) {
    Open("SpinWindow");
    Shoot("spin");
    ExpectNear(Inside("SpinWindow/Root/BG/btnHire", {0.5f, 0.35f}), Hex(0xF5A623), "orange spin button", 40);
    const glm::ivec3 pointer = Inside("SpinWindow/Root/BG/pointer", {0.5f, 0.6f});
    ExpectNear(pointer, Hex(0xD0021B), "red pointer", 40);
    // After a spin: the wheel stands turned, the pointer still over it, one free ad fewer.
    Tap("SpinWindow/Root/BG/btnHire");
    Frames(220);
    ASSERT_FALSE(SpinWindow::Instance()->IsSpinning());
    Shoot("spin_after");
    ExpectNear(Inside("SpinWindow/Root/BG/pointer", {0.5f, 0.6f}), Hex(0xD0021B),
               "red pointer after the spin", 40);
}

TEST_P(MetaWindowScreenshotTest, TheShop) {
    Open("ShopWindow");
    Shoot("shop");
    ExpectNear(Inside("ShopWindow/Root/BG", {0.5f, 0.05f}), Hex(0xFFF6E5), "cream panel", 30);
    // Four time warps and six boosts, made from the two row templates.
    EXPECT_TRUE(Active("ShopWindow/Root/Scroll/groups/TimeWarp/plane/item_4/BG/btnBuy"));
    EXPECT_EQ(Find("ShopWindow/Root/Scroll/groups/Boost/plane")->ChildCount(), 7u);
}

TEST_P(MetaWindowScreenshotTest, TheMainScreenWithBoostsRunning) {
    BoostMgr::Instance().AddBoost(1, true, false);
    BoostMgr::Instance().AddBoost(4, true, false);
    Frames(70);
    Shoot("main_boosts");
    // One row per running kind under the column's own timers, each with its multiple.
    EXPECT_EQ(Shown("MainWindow/Root/Top/LeftPanel/TimeProgress/Boost_x2/Text").rfind("x2 ", 0), 0u);
    EXPECT_EQ(Shown("MainWindow/Root/Top/LeftPanel/TimeProgress/Boost_x10/Text").rfind("x10 ", 0), 0u);
    ExpectNear(Inside("MainWindow/Root/Top/LeftPanel/TimeProgress/Boost_x2/bar", {0.5f, 0.5f}), Hex(0x5CB85C),
               "green bar", 80);
}

INSTANTIATE_TEST_SUITE_P(Languages, MetaWindowScreenshotTest, ::testing::Values(10, 40), LanguageName);

} // namespace

// The CEO window's skill lines and its level-up view: opened from a hired CEO's portrait only,
// levelling for the shown price, refusing without diamonds, and its single column at the top level.

#include "ui/CEOWindow.h"
#include "GameUiFixture.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "ui/CEOUpgradeWindow.h"

using namespace ui_game;

namespace {

// Checks the CEO skill text and the level-up view in the booted game. The window tests set a CEO's
// level and the diamonds directly, open the window, tap nodes by path, and then compare both the
// economy's values and the text on screen, so a purchase that changes one without the other fails.
// The skill text test needs no window and calls the formatter itself.
constexpr const char* ROW = "CEOWindow/Root/BG/CEOBG/CEOS/CEO_";
constexpr const char* VIEW = "CEOUpgradeWindow/Root/BG/";

class CEOWindowTest : public GameUiFixture {
public:
    // CEO numbers in these tests start at 1 and the list starts at 0, so Ceo(1) is entry 0. The
    // list keeps ownership; the pointer is only borrowed.
    static CEOInfo* Ceo(int index) { return CEOMgr::Instance().infoList.at(index - 1).get(); }
    static std::string Row(int index, const std::string& path) {
        return ROW + std::to_string(index) + "/" + path;
    }
    // Thirty frames are half a second of game time, the same wait the fixture's Open uses, so taps
    // land after the opening animation.
    void OpenCEOWindow() {
        WindowMgr::Instance().OpenWindow("CEOWindow");
        Frames(30);
    }
};

TEST_F(CEOWindowTest, SkillLinesShowTheEffectAtALevelAsAPlayerReadsIt) {
    struct Case {
        int ceo, lv;
        const char* text;
    };
    // Effects grow evenly with the level: CEO 1 gains 20% and 10 minutes a level, so level 2 reads
    // 40% and 20. At level 0 even a cut reads "+0%", never "-0%".
    for (const Case& c : std::vector<Case>{
             {1, 0, "Profits +0%\nOffline time +0 min"},
             {1, 2, "Profits +40%\nOffline time +20 min"},
             // A cut reads as a whole number; the float holds -14.999999.
             {2, 5, "Upgrade cost of machines 1 to 5 -15%\nOffline earnings +25%"},
             {2, 0, "Upgrade cost of machines 1 to 5 +0%\nOffline earnings +0%"},
             {3, 1, "Build time of machine 4 -5%\nOffline time +10 min"},
         })
        EXPECT_EQ(CEOView::SkillText(*Ceo(c.ceo), c.lv), c.text) << "CEO " << c.ceo << " at level " << c.lv;
}

TEST_F(CEOWindowTest, TheLevelUpViewOpensFromAHiredPortraitAndLevelsForItsPrice) {
    Ceo(1)->Lv(1);
    // Enough for exactly two levels: 25 - 10 leaves 15, and 15 - 12 leaves 3.
    CurrencyMgr::Instance().Diamond(25);
    OpenCEOWindow();
    Tap(Row(2, "BG/icon")); // unhired: under its lock, nothing to level
    Frames(30);
    EXPECT_FALSE(Active("CEOUpgradeWindow"));
    EXPECT_TRUE(Active(Row(1, "BG/icon/more")));
    EXPECT_FALSE(Active(Row(2, "BG/icon/more")));

    Tap(Row(1, "BG/icon"));
    Frames(30);
    ASSERT_TRUE(Active("CEOUpgradeWindow"));
    EXPECT_EQ(Shown(std::string(VIEW) + "title"), "Oliver Oak");
    EXPECT_EQ(Shown(std::string(VIEW) + "txtLv"), "Lv 1");
    EXPECT_EQ(Shown(std::string(VIEW) + "txtLvNext"), "Lv 2");
    EXPECT_EQ(Shown(std::string(VIEW) + "now/Text"), "Profits +20%\nOffline time +10 min");
    EXPECT_EQ(Shown(std::string(VIEW) + "next/Text"), "Profits +40%\nOffline time +20 min");
    EXPECT_EQ(Shown(std::string(VIEW) + "btnUpgrade/txtCount"), "10");

    Tap(std::string(VIEW) + "btnUpgrade");
    EXPECT_EQ(Ceo(1)->Lv(), 2);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 15.0);
    EXPECT_EQ(Shown(std::string(VIEW) + "txtLv"), "Lv 2") << "the view follows the level-up";
    EXPECT_EQ(Shown(std::string(VIEW) + "btnUpgrade/txtCount"), "12");
    EXPECT_EQ(Shown(Row(1, "BG/Text")), "Lv 2") << "and so does the row below it";

    // 12 of 15 paid: the next price (14) is more than the 3 left.
    Tap(std::string(VIEW) + "btnUpgrade");
    EXPECT_EQ(Ceo(1)->Lv(), 3);
    EXPECT_TRUE(Active(std::string(VIEW) + "btnUpgrade/unactive"));
    // The cover marks the button but must not swallow the tap, since the refusal is told by a
    // message. Level and diamonds have to stay as they were.
    Tap(std::string(VIEW) + "btnUpgrade");
    Frames(2);
    EXPECT_EQ(Ceo(1)->Lv(), 3);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 3.0);
    EXPECT_EQ(Shown("MsgTipWindow/Root/imgBG/txtTitle"), "Not much diamonds");
}

TEST_F(CEOWindowTest, AtTheTopLevelOnlyThePresentColumnStays) {
    Ceo(1)->Lv(4);
    CurrencyMgr::Instance().Diamond(100);
    OpenCEOWindow();
    // Opens the view for a given CEO without going through the portrait, which the test above
    // already covers.
    CEOUpgradeWindow::OpenWindow(Ceo(1));
    Frames(30);
    Tap(std::string(VIEW) + "btnUpgrade");
    EXPECT_EQ(Ceo(1)->Lv(), 5);
    EXPECT_FALSE(Active(std::string(VIEW) + "btnUpgrade"));
    EXPECT_FALSE(Active(std::string(VIEW) + "next"));
    EXPECT_FALSE(Active(std::string(VIEW) + "txtLvNext"));
    EXPECT_TRUE(Active(std::string(VIEW) + "txtMax"));
    EXPECT_EQ(Shown(std::string(VIEW) + "txtMax"), "Max level");
    EXPECT_EQ(Shown(std::string(VIEW) + "now/Text"), "Profits +100%\nOffline time +50 min");
    // The price starts at 10 for level 1 and rises by 2 a level, so going from 4 to 5 costs 16 and
    // leaves 84.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 100.0 - 16.0);
}

} // namespace

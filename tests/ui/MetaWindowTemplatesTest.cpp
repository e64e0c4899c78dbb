// The meta windows' templates load clean and hold every node path and sprite their code uses,
// including the rows copied from them and the main screen's boost rows.

#include "GameUiFixture.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "meta/TipMgr.h"
#include "ui/CEOUpgradeWindow.h"
#include "ui/GoldItemWindow.h"
#include "ui/TipGiftWindow.h"
#include "ui/TipGuideWindow.h"

using namespace ui_game;
using engine::LogLevel;

namespace {

// Opens the meta windows one after another under a log capture that has run since before the boot,
// then judges them all by what was logged. A window that lacks a node or sprite shows it as a log
// line, so the counts at the end cover the boot, the openings and the boost rows together.
class MetaWindowTemplatesTest : public GameUiFixture {
public:
    // Started any later, the capture would miss what is logged while the game boots.
    void BeforeBoot() override { log = std::make_unique<engine::LogCapture>(); }
    // The caller has already asked for the window. The first wait lets it come up, the second lets
    // it go before the next one opens.
    void OpenAndClose(const char* name) {
        Frames(30);
        EXPECT_NE(WindowMgr::Instance().FindOpenWindowRoot(name), nullptr) << name;
        WindowMgr::Instance().CloseWindow(name);
        Frames(30);
    }
    std::unique_ptr<engine::LogCapture> log;
};

TEST_F(MetaWindowTemplatesTest, EveryMetaWindowLoadsCleanWithEveryPathAndSpriteItsCodeUses) {
    CEOMgr::Instance().RandomHire(false);
    for (const char* name : {"CEOWindow", "AchievementWindow", "MissionWindow", "SpinWindow", "ShopWindow"}) {
        WindowMgr::Instance().OpenWindow(name);
        OpenAndClose(name);
    }
    // These windows show one given item, so they are opened through their own functions with that
    // item, not by name.
    CEOUpgradeWindow::OpenWindow(CEOMgr::Instance().infoList.at(0).get());
    OpenAndClose("CEOUpgradeWindow");
    TipGiftWindow::OpenWindow(TipMgr::Instance().tipGift.infoList.at(0).get());
    OpenAndClose("TipGiftWindow");
    GoldItemWindow::OpenWindow(TipMgr::Instance().tipGift.infoList.at(1).get(), 1);
    OpenAndClose("GoldItemWindow");
    for (const auto& guide : TipMgr::Instance().tipGuide.infoList) {
        // The data is set before the window opens, anew for each guide.
        TipGuideWindow::Instance()->SetData(guide.get());
        WindowMgr::Instance().OpenWindow("TipGuideWindow");
        OpenAndClose("TipGuideWindow");
    }
    // Starting each kind of boost makes the main screen build a row for it, so a path missing from
    // the row template would be logged too.
    for (const auto& boost : BoostMgr::Instance().infoList)
        BoostMgr::Instance().AddBoost(boost->index, true, false);
    Frames(70);
    EXPECT_EQ(log->Count(LogLevel::Error, "UI node missing"), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Row template missing"), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning, "ui/"), 0u) << "a misspelt field in a window template";
    EXPECT_EQ(log->Count(LogLevel::Error, "ui/"), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Sprite is null"), 0u) << "every sprite the windows name exists";
    EXPECT_EQ(log->Count(LogLevel::Error, "error RefLanguage key:"), 0u) << "every text has its translation";
}

} // namespace

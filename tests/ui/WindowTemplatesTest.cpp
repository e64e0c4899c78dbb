// Every shipped window template loads clean (no warning, no error) and holds every node path its
// window's code looks up: a path the code asks for and the template lacks is logged by name.

#include "GameUiFixture.h"
#include "engine/assets/TemplateStore.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/NewFloorWindow.h"

using namespace ui_game;
using engine::LogLevel;

namespace {

class WindowTemplatesTest : public GameUiFixture {
public:
    void BeforeBoot() override { log = std::make_unique<engine::LogCapture>(); }
    std::unique_ptr<engine::LogCapture> log;
};

TEST_F(WindowTemplatesTest, EveryWindowLoadsCleanWithEveryPathItsCodeUses) {
    for (const char* name : {"SettingWindow", "UpgradeWindow", "CtrlRoomUpgradeWindow", "NewFloorWindow",
                             "MsgTipWindow", "OfflineWindow", "FlyRewardWindow", "ResetFloorWindow",
                             "NewWorldWindow", "GameClearWindow", "RateWindow", "OstrelMsgTipWindow",
                             "NotAdsWindow", "IAPWaitWindow", "SimulatedAdWindow", "SandboxStoreWindow"}) {
        WindowMgr::Instance().OpenWindow(name);
        Frames(30);
        WindowMgr::Instance().CloseWindow(name);
        Frames(30);
    }
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    NewFloorWindow::Instance()->SetData(Floor(1));
    for (const char* part : {"ui/Prefab/UpgradeRow", "ui/Prefab/TipBtn", "ui/Prefab/WorldPoint",
                             "ui/WindowMask", "ui/WindowClose"})
        EXPECT_TRUE(engine::TemplateStore::Shared().Load(part)) << part;
    EXPECT_EQ(log->Count(LogLevel::Error, "UI node missing"), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning, "ui/"), 0u) << "a misspelt field in a window template";
    EXPECT_EQ(log->Count(LogLevel::Error, "ui/"), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error, "Sprite is null"), 0u) << "every sprite the windows name exists";
}

// Every window the game names has its template with its own window component: a window that
// lost its template (or its component) would only show up when a player first reaches it.
// BattleWindow and GameOverWindow belong to game states the game never enters.
TEST_F(WindowTemplatesTest, EveryWindowOfTheGameHasItsTemplateAndComponent) {
    for (const char* name : {"AchievementWindow",
                             "CEOUpgradeWindow",
                             "CEOWindow",
                             "CtrlRoomUpgradeWindow",
                             "FlyRewardWindow",
                             "GameClearWindow",
                             "GoldItemWindow",
                             "OstrelMsgTipWindow",
                             "IAPWaitWindow",
                             "LoadingWindow",
                             "MachineUpgradeWindow",
                             "MainWindow",
                             "MissionWindow",
                             "MsgTipWindow",
                             "NewFloorWindow",
                             "NewWorldWindow",
                             "NotAdsWindow",
                             "OfflineWindow",
                             "RateWindow",
                             "ResetFloorWindow",
                             "ShopWindow",
                             "SpinWindow",
                             "TopDataWindow",
                             "UpgradeWindow",
                             "TipGiftWindow",
                             "TipGuideWindow",
                             "SettingWindow"}) {
        BaseWindow* window = WindowMgr::Instance().GetWindow(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->WindowName(), name);
    }
    EXPECT_EQ(log->Count(LogLevel::Error, ""), 0u)
        << "a window template failed to load or lacks its component";
}

} // namespace

// Offscreen pictures of the main screen, the upgrade windows, the research window and the
// settings screen in English and Chinese over the factory scene, written to the build folder's
// "screenshots"; each picture is checked where the templates put known controls.

#include "ShotFixture.h"
#include "services/MyIAPManager.h"
#include "services/OstrelGames/SimulatedAdNetwork.h"
#include "ui/FlyRewardWindow.h"
#include "ui/IAPWaitWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/OstrelMsgTipWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/ServiceCardWindows.h"

using namespace ui_game;

namespace {

// Adds a fixed stock of money to the booted game, so the amounts in the pictures do not depend on
// a fresh save.
class WindowScreenshotTest : public ShotFixture {
public:
    void SetUp() override {
        ShotFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would run on a game that may not have booted.
        if (HasFatalFailure())
            return;
        SetCash(2.5e6);
        CurrencyMgr::Instance().Diamond(120);
        Factory()->AddCoin(1840.0);
        // Lets the new amounts reach the shown texts before a test opens its window.
        Frames(2);
    }
};

TEST_P(WindowScreenshotTest, TheMainScreen) {
    Shoot("main");
    // The collect button's cream disc, the orange boost-free bar, the currency bar's dark tag.
    ExpectNear(Inside("MainWindow/Root/Bottom/BtnCollect", {0.5f, 0.9f}), Hex(0xFFF6E5), "collect button");
    // Read low in the bar, at 15 percent of its height. The tolerance of 60 is the widest in these
    // tests.
    ExpectNear(Inside("TopDataWindow/Root/BG/Gold", {0.6f, 0.15f}), Hex(0x4E4439), "cash tag", 60);
}

TEST_P(WindowScreenshotTest, TheMachineUpgradeWindow) {
    MachineUpgradeWindow::OpenWindow(1);
    Shoot("machine_upgrade");
    ExpectNear(Inside("MachineUpgradeWindow/Root/BG", {0.5f, 0.98f}), Hex(0xFFF6E5), "cream panel", 30);
    // Nine tenths across and eight tenths up, so the reading comes from the button's fill near a
    // corner and not from its middle, where a label would normally be.
    ExpectNear(Inside("MachineUpgradeWindow/Root/BG/Upgrade/upgrade/btnupgrade", {0.9f, 0.8f}), Hex(0xF5A623),
               "orange upgrade button", 40);
}

TEST_P(WindowScreenshotTest, TheControlRoomWindow) {
    Open("CtrlRoomUpgradeWindow");
    Shoot("control_room");
    ExpectNear(Inside("CtrlRoomUpgradeWindow/Root/Page", {0.5f, 0.03f}), Hex(0xFFF6E5), "cream panel", 30);
}

TEST_P(WindowScreenshotTest, TheNewFloorWindow) {
    Open("NewFloorWindow");
    // Set after opening and before Shoot, whose 30 frames then let both the animation and the new
    // data settle.
    NewFloorWindow::Instance()->SetData(Floor(2));
    Shoot("new_floor");
    ExpectNear(Inside("NewFloorWindow/Root/btnOK", {0.5f, 0.75f}), Hex(0xF5A623), "orange OK button", 40);
}

TEST_P(WindowScreenshotTest, TheResearchWindow) {
    Open("UpgradeWindow");
    Shoot("research");
    // The shown tab is orange, the other blue.
    ExpectNear(Inside("UpgradeWindow/Root/BG/btnCommon", {0.5f, 0.75f}), Hex(0xF5A623), "chosen tab", 40);
    // No tab is tapped first, so the pair of checks also shows that the window opens on Common.
    ExpectNear(Inside("UpgradeWindow/Root/BG/btnEpic", {0.5f, 0.75f}), Hex(0x4A90D9), "other tab", 40);
}

TEST_P(WindowScreenshotTest, TheSettingsScreen) {
    Open("SettingWindow");
    Shoot("settings");
    // Nothing toggles the switch beforehand, so this relies on music starting in the green state.
    ExpectNear(Inside("SettingWindow/Root/BG/Music/btnSwitch", {0.2f, 0.5f}), Hex(0x5CB85C), "green switch",
               40);
}

// The reward, offer and service windows: each on its cream panel with its main button's colour.
TEST_P(WindowScreenshotTest, TheRewardAndOfferWindows) {
    const glm::ivec3 cream = Hex(0xFFF6E5), orange = Hex(0xF5A623);
    OfflineWindow::OpenWindow(1000);
    Shoot("offline");
    ExpectNear(Inside("OfflineWindow/Root/BG", {0.5f, 0.02f}), cream, "offline panel", 30);
    ExpectNear(Inside("OfflineWindow/Root/BG/btnAD", {0.9f, 0.8f}), orange, "offline ad button", 40);
    // Each window is closed before the next picture, so a colour read later cannot come from a
    // window left on top.
    WindowMgr::Instance().CloseWindow("OfflineWindow");

    // Each kind carries its own picture name, because the same window is shot three times and a
    // shared name would overwrite the earlier files.
    const std::pair<FlyRewardType, const char*> kinds[] = {{FlyRewardType::Coin, "fly_reward_cash"},
                                                           {FlyRewardType::AutoCollect, "fly_reward_collect"},
                                                           {FlyRewardType::Boost, "fly_reward_boost"}};
    for (const auto& [type, name] : kinds) {
        FlyRewardWindow::OpenWindow(type, 125000.0);
        Shoot(name);
        ExpectNear(Inside("FlyRewardWindow/Root/BG", {0.5f, 0.02f}), cream, std::string(name) + " panel", 30);
        WindowMgr::Instance().CloseWindow("FlyRewardWindow");
        // The same window opens again in the next round, so its closing is given time to end
        // first.
        Frames(30);
    }

    ResetFloorWindow::ShowFor(Floor(1));
    Shoot("reset_floor");
    ExpectNear(Inside("ResetFloorWindow/Root/BG", {0.5f, 0.02f}), cream, "prestige panel", 30);
    WindowMgr::Instance().CloseWindow("ResetFloorWindow");

    Open("NewWorldWindow");
    Shoot("new_world");
    ExpectNear(Inside("NewWorldWindow/Root/TopBG", {0.5f, 0.02f}), cream, "portal panel", 30);
    WindowMgr::Instance().CloseWindow("NewWorldWindow");

    Open("GameClearWindow");
    Shoot("game_clear");
    ExpectNear(Inside("GameClearWindow/Root/BG/btnYes", {0.9f, 0.8f}), orange, "game-clear button", 40);
    WindowMgr::Instance().CloseWindow("GameClearWindow");

    Open("RateWindow");
    Shoot("rate");
    ExpectNear(Inside("RateWindow/Root/BG/btnYes", {0.9f, 0.8f}), orange, "rating yes button", 40);
    WindowMgr::Instance().CloseWindow("RateWindow");

    OstrelMsgTipWindow::ShowTip("Not AD Ready,Please Wait!");
    Frames(2);
    Shoot("ostrel_msg_tip");
    // The tip is not closed by a call here; these frames give it time to go before the ad card is
    // drawn. Its picture has no colour check of its own, only the size and blankness checks inside
    // Shoot.
    Frames(200);

    // An ad that waits for its player: the card with its countdown.
    ServiceCards::AdNetwork()->settings = {0.0, 5.0, true, 0, 0};
    ServiceCards::AdNetwork()->Show(OstrelGames::Bundles::Internal::AdFormat::Rewarded, "", "Offline");
    Shoot("simulated_ad");
    ExpectNear(Inside("SimulatedAdWindow/Root/BG", {0.1f, 0.1f}), Hex(0x17120D), "dark card", 30);
    Tap("SimulatedAdWindow/Root/BG/btnClose");
    Frames(30);

    // Bought last: the ad-free grant ends the ads.
    Open("NotAdsWindow");
    Shoot("not_ads");
    ExpectNear(Inside("NotAdsWindow/Root/BG/plane/noadsplus/BG/btnBuy", {0.9f, 0.8f}), orange, "buy button",
               40);
    WindowMgr::Instance().CloseWindow("NotAdsWindow");
    Frames(30);

    IAPWaitWindow::ShowWindow({});
    // Started with the wait window already open, so the store card is pictured above it. The
    // lookup must find the product, as its result is dereferenced.
    MyIAPManager::Instance().Purchase(MyIAPManager::Instance().FindByRewardType("NoAdsPlus")->id);
    Shoot("sandbox_store");
    ExpectNear(Inside("SandboxStoreWindow/Root/BG/btnBuy", {0.9f, 0.8f}), orange, "sandbox buy button", 40);
    // Buying answers the store card and leaves the wait window to show the outcome, which is why a
    // second picture follows before it is closed.
    Tap("SandboxStoreWindow/Root/BG/btnBuy");
    Shoot("iap_wait");
    ExpectNear(Inside("IAPWaitWindow/BG", {0.5f, 0.02f}), cream, "wait panel", 30);
    Tap("IAPWaitWindow/BG/btnClose");
    Frames(30);
}

// Runs each test in both languages. Shoot adds "_en" or "_zh" to the file name, so "main" gives
// main_en.png and main_zh.png and neither run overwrites the other.
INSTANTIATE_TEST_SUITE_P(Languages, WindowScreenshotTest, ::testing::Values(10, 40), LanguageName);

} // namespace

// Every text of this set of windows, in English and in Chinese, fits its rectangle and has every
// glyph: long machine names, every research row and every short message included.

#include "GameUiFixture.h"
#include "config/RefFloor.h"
#include "core/LanguageMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/ui/Font.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLayout.h"
#include "services/MyAdManager.h"
#include "services/MyIAPManager.h"
#include "services/OstrelGames/SimulatedAdNetwork.h"
#include "ui/FlyRewardWindow.h"
#include "ui/IAPWaitWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/OstrelMsgTipWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/ServiceCardWindows.h"

#include <sstream>

using namespace ui_game;

namespace {

// Opened one after another in this order. The loop that uses the list gives MachineUpgradeWindow
// and MsgTipWindow their own opening calls, because those take an argument.
constexpr const char* WINDOWS[] = {
    "MainWindow",           "TopDataWindow",         "LoadingWindow",  "SettingWindow", "UpgradeWindow",
    "MachineUpgradeWindow", "CtrlRoomUpgradeWindow", "NewFloorWindow", "MsgTipWindow"};

// Builds a slash-separated path for failure messages by walking up from the node. The walk stops
// at the root's parent, so the root's own name is still included; when the node is the root, the
// result is just its name.
std::string PathOf(const engine::Node* node, const engine::Node* root) {
    std::string path = node->Name();
    for (const engine::Node* at = node->Parent(); at && at != root->Parent(); at = at->Parent())
        path = at->Name() + "/" + path;
    return path;
}

class TextFitTest : public GameUiFixture, public ::testing::WithParamInterface<int> {
protected:
    // Checks the shown texts under one window and returns how many it looked at.
    int Check(const std::string& window, const std::string& when = {}) {
        engine::Node* root = WindowMgr::Instance().FindOpenWindowRoot(window);
        EXPECT_NE(root, nullptr) << window;
        // A window that is not open counts as no texts. ASSERT cannot be used here because it
        // returns without a value, and this method returns an int.
        if (!root)
            return 0;
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren<engine::Text>(texts);
        for (engine::Text* text : texts) {
            // An empty text has no glyphs to look up and nothing that could overflow.
            if (text->GetText().empty())
                continue;
            const engine::TextLayoutResult& layout = text->Layout();
            const std::string where = window + ": " + PathOf(text->GetNode(), root) + ": \"" +
                                      text->GetText() + "\"" + (when.empty() ? "" : " (" + when + ")");
            // EXPECT rather than ASSERT, so one run reports each text that overflows instead of
            // stopping at the first.
            EXPECT_TRUE(layout.fits) << where << " overflows: " << layout.extent.x << " x " << layout.extent.y
                                     << " in " << text->Rect()->Size().x << " x " << text->Rect()->Size().y;
            // Works on code points, not bytes, since one Chinese character takes several bytes in
            // UTF-8. Spaces and control characters such as line breaks are skipped because they
            // need no visible glyph; a face of -1 means that no loaded font has the character.
            for (uint32_t cp : engine::DecodeUtf8(text->GetText())) {
                if (cp > ' ') {
                    EXPECT_NE(engine::Font::Shared().FaceOf(cp), -1)
                        << where << " lacks U+" << std::hex << cp;
                }
            }
        }
        // The number of text components found, the skipped empty ones included. Callers compare it
        // with zero to catch a window that came up without any.
        return static_cast<int>(texts.size());
    }
    // The extra frame lets shown texts take the new language before anything is measured.
    void Language(int code) {
        LanguageMgr::Instance().SwitchLanguage(code);
        Frames(1);
    }
};

TEST_P(TextFitTest, EveryTextOfEveryWindowFits) {
    Language(GetParam());
    // Very large amounts make the money texts long, which puts more strain on their rectangles
    // than the starting balance would.
    SetCash(1e15);
    CurrencyMgr::Instance().Diamond(123456);
    Factory()->AddCoin(9.87e14);
    Frames(2);
    for (const char* window : WINDOWS) {
        if (std::string(window) == "MachineUpgradeWindow")
            MachineUpgradeWindow::OpenWindow(1);
        else if (std::string(window) == "MsgTipWindow")
            MsgTipWindow::ShowTip("Please unlock all machines first!");
        else
            WindowMgr::Instance().OpenWindow(window);
        // Gives the opening animation time to finish, so the texts are checked in the window's
        // settled state.
        Frames(30);
        EXPECT_GT(Check(window), 0) << window << " shows no text";
        // MainWindow and TopDataWindow stay open for the rest of the loop, while the others are
        // closed before the next one opens.
        if (std::string(window) != "MainWindow" && std::string(window) != "TopDataWindow")
            WindowMgr::Instance().CloseWindow(window);
        Frames(30);
    }
}

TEST_P(TextFitTest, EveryMachineNameAndEveryResearchRowFits) {
    Language(GetParam());
    WindowMgr::Instance().OpenWindow("NewFloorWindow");
    Frames(30);
    for (int position = 1; position <= 10; ++position) {
        // The window is opened once and only its data is swapped, so each of the ten floors is
        // measured without another opening animation.
        NewFloorWindow::Instance()->SetData(Floor(position));
        Frames(1);
        Check("NewFloorWindow", "floor " + std::to_string(position));
    }
    WindowMgr::Instance().CloseWindow("NewFloorWindow");

    // Instance hands out the window even before it is opened, and opening reuses the same object,
    // so the pointer stays good through the loop below.
    MachineUpgradeWindow* machine = MachineUpgradeWindow::Instance();
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    for (int position = 1; position <= 10; ++position) {
        machine->curFloor = Floor(position);
        // Setting curFloor alone changes nothing on the screen; Refresh writes the new floor's
        // texts, and the frame after it lets them settle.
        machine->Refresh();
        Frames(1);
        Check("MachineUpgradeWindow", "floor " + std::to_string(position));
    }
    WindowMgr::Instance().CloseWindow("MachineUpgradeWindow");
    Frames(30);

    WindowMgr::Instance().OpenWindow("UpgradeWindow");
    Frames(30);
    for (const char* tab : {"Common", "Epic"}) {
        // The tab name builds both paths: "Common" taps btnCommon and then reads the list at
        // Common/panel.
        Tap(std::string("UpgradeWindow/Root/BG/btn") + tab);
        auto* list =
            Find(std::string("UpgradeWindow/Root/BG/") + tab + "/panel")->GetComponent<engine::ScrollList>();
        // Stops the test here because the loop below dereferences the list.
        ASSERT_NE(list, nullptr);
        for (int index = 0; index < list->ItemCount(); ++index) {
            // Brings the row into view first, since a check made without scrolling would not be
            // sure to meet the rows further down.
            list->ScrollToIndex(index);
            Frames(1);
            Check("UpgradeWindow", std::string(tab) + " row " + std::to_string(index));
        }
    }
    WindowMgr::Instance().CloseWindow("UpgradeWindow");
    Frames(30);

    for (const char* message : {"Not much cash", "Not much diamonds", "Please unlock all machines first!",
                                "Please wait AD count reset!", "Not AD Ready,Please Wait!"}) {
        // The messages follow one another without closing the tip, so each call has to replace the
        // text of the one before within two frames.
        MsgTipWindow::ShowTip(message);
        Frames(2);
        Check("MsgTipWindow", message);
    }
}

TEST_P(TextFitTest, EveryRewardOfferAndServiceWindowFits) {
    Language(GetParam());
    CurrencyMgr::Instance().Diamond(123456);
    Frames(2);
    // Expects the caller to have opened the window already. It waits, checks, closes and waits
    // again, so that one window's closing animation does not run into the next window's check.
    auto shown = [this](const char* window, const std::string& when = {}) {
        Frames(30);
        EXPECT_GT(Check(window, when), 0) << window << " shows no text";
        WindowMgr::Instance().CloseWindow(window);
        Frames(30);
    };
    OfflineWindow::OpenWindow(987654321);
    shown("OfflineWindow");
    for (FlyRewardType type : {FlyRewardType::Coin, FlyRewardType::AutoCollect, FlyRewardType::Boost}) {
        FlyRewardWindow::OpenWindow(type, 9.87e14);
        shown("FlyRewardWindow", "kind " + std::to_string(static_cast<int>(type)));
    }
    ResetFloorWindow::ShowFor(Floor(1));
    shown("ResetFloorWindow");
    for (const char* window : {"NewWorldWindow", "GameClearWindow", "RateWindow", "NotAdsWindow"}) {
        WindowMgr::Instance().OpenWindow(window);
        shown(window);
    }
    for (const char* message : {"Please wait AD count reset!", "Not AD Ready,Please Wait!"}) {
        OstrelMsgTipWindow::ShowTip(message);
        Frames(2);
        Check("OstrelMsgTipWindow", message);
    }
    // Set before Show so that the ad started on the next line runs with these values.
    ServiceCards::AdNetwork()->settings = {0.0, 5.0, true, 0, 0};
    ServiceCards::AdNetwork()->Show(OstrelGames::Bundles::Internal::AdFormat::Rewarded, "", "Offline");
    Frames(30);
    Check("SimulatedAdWindow", "counting down");
    // These 360 frames let the countdown run out, so the same card is measured a second time with
    // its later texts.
    Frames(6 * 60);
    Check("SimulatedAdWindow", "reward earned");
    Tap("SimulatedAdWindow/Root/BG/btnClose");
    Frames(30);
    // The purchase cards with each answer the store can give.
    IAPWaitWindow::ShowWindow({});
    // The wait window is already open when the purchase starts, so both it and the store card can
    // be checked in this state. The product must exist, as the lookup result is dereferenced
    // directly.
    MyIAPManager::Instance().Purchase(MyIAPManager::Instance().FindByRewardType("NoAds7")->id);
    Frames(30);
    EXPECT_GT(Check("SandboxStoreWindow"), 0);
    Check("IAPWaitWindow", "waiting");
    // Answering "pending" leaves the wait window open with a different text, which needs its own
    // check.
    Tap("SandboxStoreWindow/Root/BG/btnPending");
    Frames(30);
    Check("IAPWaitWindow", "pending");
    Tap("IAPWaitWindow/BG/btnClose");
    Frames(30);
}

// Runs each test twice, with language code 10 for English and 40 for Chinese. The lambda turns the
// code into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values(10, 40),
                         [](const ::testing::TestParamInfo<int>& language) {
                             return language.param == 40 ? std::string("Chinese") : std::string("English");
                         });

} // namespace

// Every text of the meta windows, in English and in Chinese, fits its rectangle and has every
// glyph: every CEO at its longest skill lines (also in its level-up view), every achievement row, every
// guide, the largest numbers, the shop's messages and the running boosts of the main screen.

#include "GameUiFixture.h"
#include "config/RefTipGuide.h"
#include "core/LanguageMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "engine/ui/Font.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLayout.h"
#include "meta/TipMgr.h"
#include "ui/CEOUpgradeWindow.h"
#include "ui/GoldItemWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/TipGiftWindow.h"
#include "ui/TipGuideWindow.h"

using namespace ui_game;

namespace {

std::string PathOf(const engine::Node* node, const engine::Node* root) {
    std::string path = node->Name();
    for (const engine::Node* at = node->Parent(); at && at != root->Parent(); at = at->Parent())
        path = at->Name() + "/" + path;
    return path;
}

class MetaTextFitTest : public GameUiFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        LanguageMgr::Instance().SwitchLanguage(GetParam());
        // The largest numbers the windows show: incomes and balances far into the game.
        SetCash(9.99e15);
        CurrencyMgr::Instance().Diamond(987654);
        FactoryMgr::Instance().FactoriesPerSecondIncome = 9.87e13;
        Frames(2);
    }
    // Checks the shown texts under one open window; returns how many it looked at.
    int Check(const std::string& window, const std::string& when = {}) {
        engine::Node* root = WindowMgr::Instance().FindOpenWindowRoot(window);
        EXPECT_NE(root, nullptr) << window;
        if (!root)
            return 0;
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren<engine::Text>(texts);
        int shown = 0;
        for (engine::Text* text : texts) {
            if (text->GetText().empty() || !text->GetNode()->ActiveInHierarchy())
                continue;
            ++shown;
            const engine::TextLayoutResult& layout = text->Layout();
            const std::string where = window + ": " + PathOf(text->GetNode(), root) + ": \"" +
                                      text->GetText() + "\"" + (when.empty() ? "" : " (" + when + ")");
            EXPECT_TRUE(layout.fits) << where << " overflows: " << layout.extent.x << " x " << layout.extent.y
                                     << " in " << text->Rect()->Size().x << " x " << text->Rect()->Size().y;
            for (uint32_t cp : engine::DecodeUtf8(text->GetText()))
                if (cp > ' ') {
                    EXPECT_NE(engine::Font::Shared().FaceOf(cp), -1)
                        << where << " lacks U+" << std::hex << cp;
                }
        }
        return shown;
    }
    void OpenCheckClose(const std::string& window, const std::string& when = {}) {
        Frames(30);
        EXPECT_GT(Check(window, when), 0) << window << " shows no text";
        WindowMgr::Instance().CloseWindow(window);
        Frames(30);
    }
};

TEST_P(MetaTextFitTest, EveryCEOAtEveryLevelShape) {
    // Level 0 (veiled, +0 lines), level 3 and level 5 (no button, the widest values).
    for (int level : {0, 3, 5}) {
        for (const auto& ceo : CEOMgr::Instance().infoList)
            ceo->Lv(level);
        CEOMgr::Instance().HireCount(level * 3);
        WindowMgr::Instance().OpenWindow("CEOWindow");
        OpenCheckClose("CEOWindow", "level " + std::to_string(level));
    }
    // The level-up view of every CEO: both columns below the top level, the lone one at it.
    for (int level : {1, 4, 5}) {
        for (const auto& ceo : CEOMgr::Instance().infoList) {
            ceo->Lv(level);
            CEOUpgradeWindow::OpenWindow(ceo.get());
            OpenCheckClose("CEOUpgradeWindow", ceo->GetName() + " level " + std::to_string(level));
        }
    }
}

TEST_P(MetaTextFitTest, EveryAchievementRowAndTheClaimPanel) {
    WindowMgr::Instance().OpenWindow("AchievementWindow");
    Frames(30);
    auto* list = Find("AchievementWindow/Root/BG/achievementBg/Scroll")->GetComponent<engine::ScrollList>();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->ItemCount(), 5);
    for (int index = 0; index < list->ItemCount(); ++index) {
        list->ScrollToIndex(index);
        Frames(1);
        Check("AchievementWindow", "row " + std::to_string(index));
    }
    Find("AchievementWindow/Root/Complete")->SetActive(true);
    Frames(1);
    Check("AchievementWindow", "claim panel");
    WindowMgr::Instance().CloseWindow("AchievementWindow");
    Frames(30);
}

TEST_P(MetaTextFitTest, TheMissionsShopSpinAndEveryTip) {
    for (const char* window : {"MissionWindow", "ShopWindow", "SpinWindow"}) {
        WindowMgr::Instance().OpenWindow(window);
        OpenCheckClose(window);
    }
    TipMgr& tips = TipMgr::Instance();
    for (const auto& gift : tips.tipGift.infoList) {
        auto* info = dynamic_cast<TipGiftInfo*>(gift.get());
        ASSERT_NE(info, nullptr);
        if (info->GiftType() == TipGiftType::GoldProduct) {
            GoldItemWindow::OpenWindow(info, 1);
            Frames(1);
            OpenCheckClose("GoldItemWindow");
        } else {
            TipGiftWindow::OpenWindow(info);
            Frames(150); // the plain collect shows after two seconds
            OpenCheckClose("TipGiftWindow");
        }
    }
    for (const auto& guide : tips.tipGuide.infoList) {
        TipGuideWindow::Instance()->SetData(guide.get());
        WindowMgr::Instance().OpenWindow("TipGuideWindow");
        OpenCheckClose("TipGuideWindow", dynamic_cast<TipGuideInfo*>(guide.get())->refTipGuide->Desc);
    }
}

TEST_P(MetaTextFitTest, TheMetaMessagesAndTheLongestBoostRow) {
    for (const auto& [format, arg] :
         std::vector<std::pair<std::string, std::string>>{{"Get {0} Cash!", "987.65ab"},
                                                          {"Get {0} Boost!", "Twentyfold"},
                                                          {"Not much diamonds", ""},
                                                          {"Not possible now", ""}}) {
        if (arg.empty())
            MsgTipWindow::ShowTip(format);
        else
            MsgTipWindow::ShowTip(format, {FormatArg(arg)});
        Frames(2);
        Check("MsgTipWindow", format);
    }
    // A x1000 boost with many items bought: the widest timer text of the column.
    for (int i = 0; i < 40; ++i)
        BoostMgr::Instance().AddBoost(9, true, false);
    Frames(70);
    EXPECT_TRUE(Active("MainWindow/Root/Top/LeftPanel/TimeProgress/Boost_x1000"));
    Check("MainWindow", "boost rows");
}

INSTANTIATE_TEST_SUITE_P(Languages, MetaTextFitTest, ::testing::Values(10, 40),
                         [](const ::testing::TestParamInfo<int>& language) {
                             return language.param == 40 ? std::string("Chinese") : std::string("English");
                         });

} // namespace

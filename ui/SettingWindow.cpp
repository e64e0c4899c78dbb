/*
 * Binds the buttons of the settings screen to SettingsMgr and LanguageMgr and paints their state
 * back. The window keeps no copy of a setting: each switch handler writes the opposite of the
 * stored value and then calls Refresh, which reads everything again, as OnPreOpen does for each
 * opening.
 */
#include "ui/SettingWindow.h"

#include "core/LanguageMgr.h"
#include "core/SettingsMgr.h"
#include "engine/scene/Node.h"
#include "ui/UiUtil.h"

#include <string>

void SettingWindow::InitCtrl() {
    engine::Node* root = GetNode();
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
    // The ad-free offer has no other way in.
    ui::OnClick(root, "Root/BG/btnNoAds", [] { WindowMgr::Instance().OpenWindow("NotAdsWindow"); });
    ui::OnClick(root, "Root/BG/Music/btnSwitch", [this] {
        SettingsMgr::Instance().SetOpenMusic(!SettingsMgr::Instance().OpenMusic());
        Refresh();
    });
    ui::OnClick(root, "Root/BG/Sound/btnSwitch", [this] {
        SettingsMgr::Instance().SetOpenSound(!SettingsMgr::Instance().OpenSound());
        Refresh();
    });
    ui::OnClick(root, "Root/BG/Vibrate/btnSwitch", [this] {
        SettingsMgr& settings = SettingsMgr::Instance();
        settings.SetOpenVibrate(!settings.OpenVibrate());
        // Comes after the new value is set, so the sample buzz is requested under the new setting,
        // not the old one.
        settings.PlayVibrate();
        Refresh();
    });
    ui::OnClick(root, "Root/BG/Language/btnEnglish", [this] {
        // A tap on the language already in use skips the switch and only repaints.
        if (LanguageMgr::Instance().CurLang() != ENGLISH)
            LanguageMgr::Instance().SwitchLanguage(ENGLISH);
        Refresh();
    });
    ui::OnClick(root, "Root/BG/Language/btnChinese", [this] {
        if (LanguageMgr::Instance().CurLang() != CHINESE)
            LanguageMgr::Instance().SwitchLanguage(CHINESE);
        Refresh();
    });
}

void SettingWindow::OnPreOpen() {
    Refresh();
}

void SettingWindow::ShowSwitch(const char* row, bool on) {
    // The row name picks the pair of nodes: "Music" gives "Root/BG/Music/btnSwitch/on" and the
    // matching "off", and one of the two is active at a time.
    const std::string base = std::string("Root/BG/") + row + "/btnSwitch/";
    ui::SetActive(ui::Child(GetNode(), base + "on"), on);
    ui::SetActive(ui::Child(GetNode(), base + "off"), !on);
}

void SettingWindow::Refresh() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    ShowSwitch("Music", settings.OpenMusic());
    ShowSwitch("Sound", settings.OpenSound());
    ShowSwitch("Vibrate", settings.OpenVibrate());
    // Any code other than CHINESE marks the English button, so the two marks are never lit
    // together.
    const bool chinese = LanguageMgr::Instance().CurLang() == CHINESE;
    ui::SetActive(ui::Child(GetNode(), "Root/BG/Language/btnEnglish/selected"), !chinese);
    ui::SetActive(ui::Child(GetNode(), "Root/BG/Language/btnChinese/selected"), chinese);
}

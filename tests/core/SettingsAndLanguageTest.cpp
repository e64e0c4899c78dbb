/*
 * These tests check how the language and the settings switches are loaded, changed and stored
 * through LocalSave, which is pointed at a temporary folder for each test. Managers are built or
 * initialised again after the save is changed, so the values compared come from storage and not
 * from memory.
 */
#include "core/LanguageMgr.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/Subscriptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SystemLanguage.h"
#include "save/LocalSave.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class SettingsAndLanguageTest : public ::testing::Test {
protected:
    // The save member is declared below but is already built when this body runs, so its path is
    // valid.
    SettingsAndLanguageTest() { engine::Paths::SetSaveDir(save.Path()); }
    testing_support::TempDir save;
};

TEST_F(SettingsAndLanguageTest, AFirstStartTakesTheDeviceLanguageWhenOffered) {
    // "zh" and "de" lead to languages of their own, while "nl" ends at 10, the same as "en", which
    // shows the fallback.
    struct Case {
        const char* device;
        int stored;
    } cases[] = {{"zh", 40}, {"nl", 10}, {"de", 15}, {"en", 10}};
    for (const Case& c : cases) {
        // Without this, the language stored by the case before would win over the device.
        LocalSave::DeleteAll();
        engine::SystemLanguage::Override(c.device);
        LanguageMgr language;
        language.Init();
        EXPECT_EQ(language.CurLang(), c.stored) << c.device;
        EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, -1), c.stored) << c.device;
    }
}

TEST_F(SettingsAndLanguageTest, AStoredChoiceWinsOverTheDeviceAndChangesAreAnnounced) {
    struct Counter {
        int changes = 0;
        void OnLang(MsgArgs) { ++changes; }
    } counter;
    Subscriptions subscriptions;
    // Subscribed before Init, because the count of 2 below covers Init and SwitchLanguage
    // together.
    subscriptions.Add<&Counter::OnLang>(SendType::LangChange, &counter);
    // The device language alone would give 40, as the test above shows, so reading 22 proves that
    // the stored value was used.
    LocalSave::SetInt(LanguageMgr::CUR_LANGUAGE_KEY, 22);
    engine::SystemLanguage::Override("zh");
    LanguageMgr& language = LanguageMgr::Instance();
    language.Init();
    EXPECT_EQ(language.CurLang(), 22);
    EXPECT_EQ(language.GetLangDes(), "日本語");
    language.SwitchLanguage(40);
    EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, -1), 40);
    EXPECT_EQ(language.GetLangDes(), "简体中文");
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(language.languageDic.size(), 15u);
}

TEST_F(SettingsAndLanguageTest, SwitchesPersistAndVibrationRespectsItsSwitch) {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.Init();
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVibrate());
    engine::LogCapture log;
    settings.PlayVibrate();
    EXPECT_EQ(engine::Haptics::PlayCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PlayVibrate"));

    settings.SetOpenVibrate(false);
    settings.SetOpenMusic(false);
    settings.PlayVibrate();
    EXPECT_EQ(engine::Haptics::PlayCount(), 1);

    // A separate object shares no memory with the singleton, so its values can only come from the
    // save.
    SettingsMgr reread;
    reread.Init();
    EXPECT_FALSE(reread.OpenVibrate());
    EXPECT_FALSE(reread.OpenMusic());
    // Players' saves hold the switches under these keys, whatever the code calls them.
    EXPECT_FALSE(LocalSave::GetBool("OpenVirate", true));
    // The default is true, the opposite of what is expected, so a missing key fails the check.
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
}

} // namespace

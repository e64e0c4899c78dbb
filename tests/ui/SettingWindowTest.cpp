// The settings screen over the booted game: the language drives every open window's texts and
// outlives a restart, and the music, effect and vibration switches reach the audio layer.

#include "ui/SettingWindow.h"
#include "GameUiFixture.h"
#include "core/LanguageMgr.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/ToolMgr.h"
#include "engine/platform/Haptics.h"
#include "support/AudioFixtures.h"

using namespace ui_game;
using engine::AudioChannel;

namespace {

// The switch shows its state through two child objects, on and off, whose paths the tests build
// from this one.
constexpr const char* MUSIC_SWITCH = "SettingWindow/Root/BG/Music/btnSwitch";

// The build's assets with a music loop and a tap in Sound/, and a recording audio device.
class SettingWindowTest : public GameUiFixture {
protected:
    // The recorder has to be in place before the boot, because the music starts during it and that
    // first play is counted.
    void BeforeBoot() override { audio = testing_support::InstallRecordingAudio(); }
    // Copied into this test's own folder: a copy kept across tests would outlive the folder.
    std::filesystem::path AssetsDir() const override {
        const std::filesystem::path to = assets.Path() / "assets";
        // The folder is filled on the first call only; later calls find it and return the same
        // path.
        if (!std::filesystem::exists(to)) {
            std::filesystem::copy(FF_BUILD_ASSETS_DIR, to, std::filesystem::copy_options::recursive);
            // The name has to match the clip that MusicPlays looks for.
            testing_support::WriteTestWav(to / "Sound" / "bgm_forest.wav", 2.0);
            testing_support::WriteTestWav(to / "Sound" / "tap.wav", 0.1);
        }
        return to;
    }
    // Goes through the main window's button rather than opening the window directly, so that the
    // way in is tested too.
    void OpenSettings() {
        Tap("MainWindow/Root/Top/BtnSetting");
        Frames(30);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    }
    // Counts how often the forest loop was started, not whether it is playing now; a play without
    // looping or on another channel is left out.
    size_t MusicPlays() const {
        size_t count = 0;
        for (const auto& call : audio->plays)
            count +=
                call.channel == AudioChannel::Music && call.clip == "bgm_forest.wav" && call.loop ? 1 : 0;
        return count;
    }

    testing_support::TempDir assets;
    // Null until BeforeBoot sets it; from then on it gathers the calls made to the audio device.
    std::shared_ptr<testing_support::AudioRecord> audio;
};

TEST_F(SettingWindowTest, ChoosingChineseRetranslatesEveryOpenWindowAtOnce) {
    OpenSettings();
    EXPECT_EQ(Shown("SettingWindow/Root/BG/Title/Text"), "Settings");
    EXPECT_EQ(Shown("MainWindow/Root/Bottom/BtnUpgrade/Label"), "Research");
    EXPECT_TRUE(Active("SettingWindow/Root/BG/Language/btnEnglish/selected"));

    Tap("SettingWindow/Root/BG/Language/btnChinese");
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SettingWindow::CHINESE);
    // The choice is checked in the store as well as in the running manager, since only the stored
    // one can outlive a restart.
    EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, -1), SettingWindow::CHINESE);
    EXPECT_EQ(Shown("SettingWindow/Root/BG/Title/Text"), "设置");
    EXPECT_EQ(Shown("SettingWindow/Root/BG/Music/Text"), "音乐");
    EXPECT_EQ(Shown("MainWindow/Root/Bottom/BtnUpgrade/Label"), "研究");
    EXPECT_TRUE(Active("SettingWindow/Root/BG/Language/btnChinese/selected"));
    EXPECT_FALSE(Active("SettingWindow/Root/BG/Language/btnEnglish/selected"));
    // Numbers are not texts of the table and stay as they are.
    EXPECT_EQ(Shown("TopDataWindow/Root/BG/Gold/Text"), ToolMgr::ACNum(Cash()));

    // A window opened later comes up in the chosen language too.
    Tap("SettingWindow/Root/BG/btnClose");
    Frames(30);
    Open("UpgradeWindow");
    EXPECT_EQ(Shown("UpgradeWindow/Root/BG/Title/Text"), "研究");
    EXPECT_EQ(Shown("UpgradeWindow/Root/BG/btnEpic/Text"), "史诗");

    // The research window is left open underneath, so the last check shows that a switch back
    // reaches it as well.
    Open("SettingWindow");
    Tap("SettingWindow/Root/BG/Language/btnEnglish");
    EXPECT_EQ(Shown("UpgradeWindow/Root/BG/Title/Text"), "Research");
}

TEST_F(SettingWindowTest, TheMusicSwitchStartsAndStopsTheLoop) {
    ASSERT_TRUE(SettingsMgr::Instance().OpenMusic());
    EXPECT_TRUE(SoundMgr::Instance().IsMusicPlaying());
    // The one play comes from the boot, before any switch has been touched.
    EXPECT_EQ(MusicPlays(), 1u);
    OpenSettings();
    EXPECT_TRUE(Active(std::string(MUSIC_SWITCH) + "/on"));

    // Only the rise is checked, as there may have been stops before this point.
    const int stops = audio->stops;
    Tap(MUSIC_SWITCH);
    EXPECT_FALSE(SoundMgr::Instance().IsMusicPlaying());
    EXPECT_GT(audio->stops, stops);
    // The default of true makes a key that was not saved read as on, and so fail.
    EXPECT_FALSE(LocalSave::GetBool(SettingsMgr::MUSIC_KEY, true));
    EXPECT_TRUE(Active(std::string(MUSIC_SWITCH) + "/off"));

    Tap(MUSIC_SWITCH);
    EXPECT_TRUE(SoundMgr::Instance().IsMusicPlaying());
    // Switching on again starts the loop anew, so the count goes from 1 to 2.
    EXPECT_EQ(MusicPlays(), 2u);
}

TEST_F(SettingWindowTest, EffectsAndVibrationSwitchOffAndStaySo) {
    OpenSettings();
    Tap("SettingWindow/Root/BG/Sound/btnSwitch");
    EXPECT_FALSE(SettingsMgr::Instance().OpenSound());
    EXPECT_FALSE(LocalSave::GetBool(SettingsMgr::SOUND_KEY, true));
    ASSERT_FALSE(audio->volumes.empty());
    // Switching effects off sets their channel's volume to zero; the last volume call recorded
    // must be that one.
    EXPECT_EQ(audio->volumes.back(), std::make_pair(AudioChannel::Effects, 0.0f));

    Tap("SettingWindow/Root/BG/Vibrate/btnSwitch");
    EXPECT_FALSE(SettingsMgr::Instance().OpenVibrate());
    const int buzzes = engine::Haptics::PlayCount();
    // Asks for a vibration directly; with the switch off, the count of buzzes must not move.
    SettingsMgr::Instance().PlayVibrate();
    EXPECT_EQ(engine::Haptics::PlayCount(), buzzes);
}

// Two boots over one save folder: the first in a child process that switches, the second here.
class SettingsRestartTest : public ::testing::Test {
protected:
    // Shared by both boots: what the first one saves here is what the second one reads.
    testing_support::TempDir saveDir;
    testing_support::TempDir assets;
};

// A fixture the test creates and boots by itself, so that one test can boot the game twice. The
// caller has to set assetsDir before Run.
struct BootOnce : GameUiFixture {
    // Pure virtual in testing::Test, so it needs a body before an object can be made; the checks
    // are in the test that owns the object.
    void TestBody() override {}
    std::filesystem::path assetsDir;
    std::shared_ptr<testing_support::AudioRecord> audio;
    void BeforeBoot() override { audio = testing_support::InstallRecordingAudio(); }
    std::filesystem::path save;
    std::filesystem::path AssetsDir() const override { return assetsDir; }
    std::filesystem::path SaveDir() const override { return save; }
    void Run(const std::filesystem::path& folder) {
        // Has to come before SetUp, which boots the game over the folder that SaveDir returns.
        save = folder;
        SetUp();
    }
};

TEST_F(SettingsRestartTest, MusicOffAndChineseSurviveARestart) {
    const std::filesystem::path copy = assets.Path() / "assets";
    std::filesystem::copy(FF_BUILD_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
    testing_support::WriteTestWav(copy / "Sound" / "bgm_forest.wav", 2.0);
    // The first boot's singletons live and end with the child process, so the second boot can
    // learn the settings only from the save folder.
    const int child = testing_support::RunInChild([&] {
        BootOnce first;
        first.assetsDir = copy;
        first.Run(saveDir.Path());
        WindowMgr::Instance().OpenWindow("SettingWindow");
        first.Frames(30);
        first.Tap(MUSIC_SWITCH);
        first.Tap("SettingWindow/Root/BG/Language/btnChinese");
        // The child reports through its return value: 3 means that the switches did not take
        // effect, which the parent sees as anything but 0.
        if (SoundMgr::Instance().IsMusicPlaying() ||
            LanguageMgr::Instance().CurLang() != SettingWindow::CHINESE)
            return 3;
        // Saves explicitly, so both choices are in the folder before the child ends.
        Launch::Instance().SaveData();
        return 0;
    });
    ASSERT_EQ(child, 0);

    BootOnce second;
    second.assetsDir = copy;
    second.Run(saveDir.Path());
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    EXPECT_FALSE(SoundMgr::Instance().IsMusicPlaying()) << "the audio layer plays nothing";
    // Looks through every play since the boot, so music that started and was stopped at once would
    // fail too.
    for (const auto& call : second.audio->plays)
        EXPECT_NE(call.channel, AudioChannel::Music) << call.clip;
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SettingWindow::CHINESE);
    EXPECT_EQ(GameUiFixture::Shown("MainWindow/Root/Bottom/BtnUpgrade/Label"), "研究");
}

} // namespace

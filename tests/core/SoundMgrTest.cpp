/*
 * These tests run SoundMgr against a recording audio device, which notes each play and volume
 * change instead of making sound. Effects go through a cooldown kept per name and counted in game
 * time, while music loops on a channel of its own. The tests step time with engine.Frame, and they
 * also cover missing files, a device that cannot open and the node built at boot.
 */
#include "core/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "game/Launch.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using engine::AudioChannel;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using engine::Node;

namespace {

class SoundMgrTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the temporary folder exists. The files hold
    // plain text, which is enough because the recorder does not need real audio data.
    SoundMgrTest() {
        engine::Paths::SetAssetsDir(assets.Path());
        Write("Sound/click.wav");
        Write("Sound/coin.wav");
        Write("Sound/bgm.ogg");
    }
    void Write(const std::string& relative) {
        // An output stream does not create folders, so without this the file would silently not be
        // written.
        std::filesystem::create_directories((assets.Path() / relative).parent_path());
        std::ofstream(assets.Path() / relative) << "sound";
    }
    // The component is placed before Instance() is asked, so Instance() gives this copy and does
    // not make one on another node.
    SoundMgr& Make() {
        Node::Create("Launch")->AddComponent<SoundMgr>();
        return SoundMgr::Instance();
    }

    testing_support::TempDir assets;
    // Declared before the engine, so the recorder is in place when the engine starts and is
    // released after the engine is gone.
    std::shared_ptr<testing_support::AudioRecord> audio = testing_support::InstallRecordingAudio();
    engine::Engine engine;
};

TEST_F(SoundMgrTest, CreatesAMusicAndAnEffectChannelOnItsNode) {
    SoundMgr& sound = Make();
    Node* music = sound.GetNode()->Find("musicBg");
    Node* effects = sound.GetNode()->Find("soundGo");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    // The manager's pointers must lead to the components on these child nodes, since the later
    // tests read volumes through them.
    EXPECT_EQ(music->GetComponent<AudioSource>(), sound.bgSource);
    EXPECT_EQ(effects->GetComponent<AudioSource>(), sound.soundSource);
    EXPECT_EQ(sound.bgSource->Channel(), AudioChannel::Music);
    EXPECT_TRUE(sound.bgSource->Loop());
    EXPECT_EQ(sound.soundSource->Channel(), AudioChannel::Effects);
    EXPECT_FLOAT_EQ(sound.playCD, 0.1f);
    EXPECT_EQ(audio->opens, 0) << "the device opens only when something is played";
}

TEST_F(SoundMgrTest, TheSameEffectStartsAtMostOncePerCooldown) {
    SoundMgr& sound = Make();
    sound.PlaySound("click");
    sound.PlaySound("click");
    EXPECT_EQ(audio->PlaysOf("click.wav"), 1u);
    sound.PlaySound("coin"); // another name has its own record
    EXPECT_EQ(audio->PlaysOf("coin.wav"), 1u);

    // 0.05 s is inside the 0.1 s cooldown, so this call is refused. The refusal must not restart
    // the cooldown: the next call comes only 0.06 s later, but 0.11 s after the start that
    // counted, and it plays.
    engine.Frame(0.05);
    sound.PlaySound("click");
    EXPECT_EQ(audio->PlaysOf("click.wav"), 1u);
    engine.Frame(0.06); // 0.11 s since the first start
    sound.PlaySound("click");
    EXPECT_EQ(audio->PlaysOf("click.wav"), 2u);
    EXPECT_DOUBLE_EQ(sound.playRecord.at("click"), engine::Time::GameTime());

    const testing_support::AudioCall& last = audio->plays.back();
    EXPECT_EQ(last.channel, AudioChannel::Effects);
    EXPECT_FALSE(last.loop);
    EXPECT_FLOAT_EQ(last.volume, 1.0f);
}

TEST_F(SoundMgrTest, TheCooldownCountsGameTime) {
    SoundMgr& sound = Make();
    sound.PlaySound("click");
    // At half speed, 0.15 s of real time is 0.075 s of game time, still under 0.1 s. The next
    // frame adds 0.05 s, and at 0.125 s the effect may start again.
    engine::Time::SetTimeScale(0.5f);
    engine.Frame(0.15); // 0.075 s of game time
    sound.PlaySound("click");
    EXPECT_EQ(audio->PlaysOf("click.wav"), 1u);
    engine.Frame(0.1);
    sound.PlaySound("click");
    EXPECT_EQ(audio->PlaysOf("click.wav"), 2u);
}

TEST_F(SoundMgrTest, AMissingEffectLogsItsPathAndPlaysNothing) {
    SoundMgr& sound = Make();
    LogCapture log;
    // The failed attempt also starts the cooldown for this name, so a missing file asked for
    // repeatedly does not flood the log.
    sound.PlaySound("nope");
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed Load_Music from " + (assets.Path() / "Sound/nope").string()),
              1u);
    EXPECT_TRUE(audio->plays.empty());
    sound.PlaySound("nope"); // within the cooldown: not even looked up
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed Load_Music from "), 1u);
}

TEST_F(SoundMgrTest, MusicLoopsOnTheMusicChannelAndReportsItsLength) {
    // The recorder's lengths are keyed by file name with extension, while PlayMusic is given the
    // bare name "bgm".
    audio->lengths["bgm.ogg"] = 93.5;
    SoundMgr& sound = Make();
    // Before any music is loaded the length is 0, not an error.
    EXPECT_DOUBLE_EQ(sound.GetMusicLength(), 0.0);
    sound.PlayMusic("bgm");
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->plays[0].channel, AudioChannel::Music);
    EXPECT_EQ(audio->plays[0].clip, "bgm.ogg");
    EXPECT_TRUE(audio->plays[0].loop);
    EXPECT_DOUBLE_EQ(sound.GetMusicLength(), 93.5);

    LogCapture log;
    // A failed load must leave the current clip in place: no new play is recorded and the length
    // stays 93.5.
    sound.PlayMusic("missing");
    EXPECT_EQ(audio->plays.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_Music from "));
    EXPECT_DOUBLE_EQ(sound.GetMusicLength(), 93.5) << "the music playing stays";
}

TEST_F(SoundMgrTest, ClosingAChannelSetsItsVolumeToZero) {
    SoundMgr& sound = Make();
    sound.PlayMusic("bgm");
    // The second argument closes the channel, so true gives 0 whatever volume is passed, and false
    // applies the 0.7.
    sound.SetMusicVol(0.7f, true);
    EXPECT_FLOAT_EQ(sound.bgSource->Volume(), 0.0f);
    ASSERT_FALSE(audio->volumes.empty());
    EXPECT_EQ(audio->volumes.back().first, AudioChannel::Music);
    EXPECT_FLOAT_EQ(audio->volumes.back().second, 0.0f);
    sound.SetMusicVol(0.7f, false);
    EXPECT_FLOAT_EQ(sound.bgSource->Volume(), 0.7f);
    // The device is told of the change as well, not just the source, so music already playing
    // follows it.
    EXPECT_FLOAT_EQ(audio->volumes.back().second, 0.7f);

    sound.SetSoundVo(0.4f, false);
    sound.PlaySound("click");
    EXPECT_FLOAT_EQ(audio->plays.back().volume, 0.4f) << "an effect plays at the channel's volume";
    sound.SetSoundVo(0.4f, true);
    EXPECT_FLOAT_EQ(sound.soundSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound.bgSource->Volume(), 0.7f) << "the channels are independent";
}

TEST_F(SoundMgrTest, WithoutADeviceEverythingIsSilent) {
    // Replaces the fixture's recorder with one that refuses to open; the checks below must
    // therefore read none, not audio.
    auto none = testing_support::InstallRecordingAudio(false);
    SoundMgr& sound = Make();
    LogCapture log;
    sound.PlayMusic("bgm");
    sound.PlaySound("click");
    // Steps past the cooldown, so the second PlaySound is a real attempt and not one refused for
    // being early.
    engine.Frame(0.5);
    sound.PlaySound("click");
    sound.SetMusicVol(1.0f, false);
    EXPECT_TRUE(none->plays.empty());
    EXPECT_TRUE(none->volumes.empty());
    EXPECT_DOUBLE_EQ(sound.GetMusicLength(), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio unavailable"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
    // One open for several calls: a failed open is remembered and not tried again, which also
    // keeps the warning to one.
    EXPECT_EQ(none->opens, 1);
}

TEST_F(SoundMgrTest, AnSdlDeviceThatCannotOpenIsSilentToo) {
    // Set before the device is first used, because SDL picks its driver when audio is initialised.
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    engine::Audio::SetDevice(nullptr); // the real device, created on first use
    SoundMgr& sound = Make();
    LogCapture log;
    sound.PlayMusic("bgm");
    sound.PlaySound("click");
    EXPECT_DOUBLE_EQ(sound.GetMusicLength(), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio unavailable"), 1u);
    EXPECT_FALSE(engine::Audio::Available());
}

TEST_F(SoundMgrTest, TheBootNodeCarriesTheSoundChannels) {
    testing_support::TempDir save;
    engine::Paths::SetSaveDir(save.Path());
    // The boot component gets the project's own assets instead of the three small files, while its
    // saves still go to a temporary folder.
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    Node* launch = Node::Create("Launch");
    launch->AddComponent<Launch>();
    EXPECT_EQ(launch->GetComponent<SoundMgr>(), &SoundMgr::Instance());
    EXPECT_NE(launch->Find("musicBg"), nullptr);
    EXPECT_NE(launch->Find("soundGo"), nullptr);
    engine.Frame(1.0 / 60.0);
    EXPECT_NE(engine::Scene::Current().Find("Pool"), nullptr) << "the pool is made during the boot";
}

} // namespace

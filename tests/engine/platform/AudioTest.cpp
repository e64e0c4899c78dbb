/*
 * Exercises the static Audio functions in two ways: against an SDL device on its silent dummy
 * driver, and against a recording device that notes each play, volume and stop instead of
 * sounding. The installed device is shared by the whole process, so each test puts its own in
 * place before it loads or plays. AudioSource is judged mainly by the calls that reach the
 * recorder.
 */
#include "engine/platform/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioSource.h"
#include "engine/scene/Node.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(SdlAudio, TheDummyDriverOpensAndDecodesAWav) {
    // The final 1 replaces a value already in the environment. SDL reads the variable when it
    // opens audio, so this has to come first.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::SetDevice(Audio::CreateSdlDevice());
    testing_support::TempDir dir;
    const auto file = dir.Path() / "beep.wav";
    testing_support::WriteTestWav(file, 0.25);
    EXPECT_LT(std::filesystem::file_size(file), 8000u);

    LogCapture log;
    ASSERT_TRUE(Audio::Available());
    AudioClipPtr clip = Audio::Load(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "beep.wav");
    EXPECT_NEAR(clip->Length(), 0.25, 0.01);
    // Pointers are compared: while `clip` is held, a second load must hand back the same object.
    EXPECT_EQ(Audio::Load(file), clip) << "decoded once";

    // The same clip on both channels, then volume and stop: nothing to hear, nothing to break.
    Audio::Play(AudioChannel::Music, *clip, true, 0.5f);
    Audio::Play(AudioChannel::Effects, *clip, false, 1.0f);
    Audio::Play(AudioChannel::Effects, *clip, false, 1.0f);
    Audio::SetVolume(AudioChannel::Music, 0.0f);
    Audio::SetVolume(AudioChannel::Effects, 0.3f);
    Audio::Stop(AudioChannel::Music);
    Audio::Stop(AudioChannel::Effects);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0u);
    Audio::Shutdown();
    EXPECT_FALSE(Audio::Available()) << "nothing plays after the shutdown";
}

TEST(SdlAudio, AFileThatIsNotSoundIsRefusedWithItsPath) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::SetDevice(Audio::CreateSdlDevice());
    testing_support::TempDir dir;
    const auto file = dir.Path() / "notes.wav";
    std::ofstream(file) << "this is not a sound";
    std::string error;
    EXPECT_EQ(Audio::Load(file, &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    Audio::Shutdown();
}

TEST(SdlAudio, AnUnknownDriverWarnsOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    Audio::SetDevice(Audio::CreateSdlDevice());
    testing_support::TempDir dir;
    testing_support::WriteTestWav(dir.Path() / "beep.wav", 0.1);
    LogCapture log;
    // The capture starts after the device is installed, so a count of one means the driver is
    // tried at first use and the later calls don't warn again.
    EXPECT_FALSE(Audio::Available());
    EXPECT_EQ(Audio::Load(dir.Path() / "beep.wav"), nullptr);
    EXPECT_FALSE(Audio::Available());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio unavailable, playing silently: "), 1u);
}

TEST(AudioSourceTest, PlaysItsClipOnItsChannelAtItsVolume) {
    auto record = testing_support::InstallRecordingAudio();
    Engine engine;
    testing_support::TempDir dir;
    auto* source = Node::Create("musicBg")->AddComponent<AudioSource>(AudioChannel::Music);
    source->Play(); // no clip yet: nothing
    EXPECT_TRUE(record->plays.empty());
    source->SetVolume(0.25f);
    EXPECT_TRUE(record->volumes.empty()) << "nothing of ours is playing yet";

    // No song.ogg is ever written here; the clip comes from the recorder, which needs no real
    // sound.
    source->SetClip(Audio::Load(dir.Path() / "song.ogg"));
    source->SetLoop(true);
    source->Play();
    ASSERT_EQ(record->plays.size(), 1u);
    EXPECT_EQ(record->plays[0].channel, AudioChannel::Music);
    EXPECT_TRUE(record->plays[0].loop);
    EXPECT_FLOAT_EQ(record->plays[0].volume, 0.25f);

    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f) << "clamped";
    // The source is still set to loop and stands at volume 1, yet the one-shot must arrive
    // unlooped at 0.5.
    source->PlayOneShot(*source->Clip(), 0.5f);
    EXPECT_FALSE(record->plays.back().loop);
    EXPECT_FLOAT_EQ(record->plays.back().volume, 0.5f);

    source->GetNode()->DestroyImmediate();
    EXPECT_EQ(record->stops, 1) << "a destroyed channel stops what it started";
}

} // namespace

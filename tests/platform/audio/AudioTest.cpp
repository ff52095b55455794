/*
 * Checks the audio layer in two ways. The fixture tests run headless: frames advance the mixer by
 * hand, and the recorder yields the started plays and, on request, the mixed samples. The last
 * test opens a real SDL device that writes to disk, so mixing follows real time, and it reads the
 * written samples back. WAV inputs are built in memory, written to temporary files and loaded from
 * there, so no test needs an asset on disk.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "../EngineTest.h"
#include <SDL.h>
#include "platform/audio/Audio.h"

namespace {
// Every sample is 0.5, so an expected mix value is simply 0.5 times the volumes applied to it.
std::shared_ptr<AudioClip> Clip(const char* name, int samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign((size_t)samples, 0.5f);
    return clip;
}

class AudioTest : public EngineTest {
protected:
    // The engine reset comes first so that audio starts on the fresh context; TearDown undoes the
    // two in reverse.
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Init({});
        Audio::AddClip(Clip("pop", 4800));    // 0.1 s
        // Only 0.01 s long, so it has to wrap within a single frame of 800 samples.
        Audio::AddClip(Clip("loop", 480));
    }
    void TearDown() override {
        Audio::Shutdown();
        EngineTest::TearDown();
    }
};

/// A 16-bit PCM WAV file.
std::string WavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
    // WAV fields are little-endian; shifting writes the low byte first on any host. 24000 (0x5DC0)
    // becomes C0 5D 00 00.
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += (char)((v >> (8 * i)) & 0xFF); };
    auto u16 = [](std::string& s, uint16_t v) { s += (char)(v & 0xFF); s += (char)(v >> 8); };
    uint32_t data = (uint32_t)(samples.size() * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    u32(s, 36 + data);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);
    u16(s, (uint16_t)channels);
    u32(s, (uint32_t)rate);
    // Bytes per second, then bytes per sample frame: 24 kHz stereo gives 96000 and 4.
    u32(s, (uint32_t)(rate * channels * 2));
    u16(s, (uint16_t)(channels * 2));
    u16(s, 16);
    s += "data";
    u32(s, data);
    for (int16_t v : samples) u16(s, (uint16_t)v);
    return s;
}
} // namespace

TEST_F(AudioTest, HeadlessRunRecordsWhatStartsInOrder) {
    Frames(2);
    Audio::Play("pop", {0.8f, 1.5f});
    Frames(1);
    Audio::Play("loop", {0.3f, 1, true});
    // An unknown name must neither fail the run nor leave a record, hence two plays below.
    Audio::Play("no such clip");
    Frames(30);

    const auto& plays = Audio::Recorder().plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "pop");
    // Two frames had run before this play, and one more before the next, which gives 2 and 3.
    EXPECT_EQ(plays[0].frame, 2);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_EQ(plays[1].clip, "loop");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(plays[1].frame, 3);
    // The game clock drives the mixer: the 0.1 s pop is over after 30 frames, the loop plays on.
    EXPECT_EQ(Audio::ActiveVoices(), 1);
    EXPECT_FALSE(Audio::HasDevice());
}

TEST_F(AudioTest, MutedPlaysAndRecordsNothing) {
    AudioVoice loop = Audio::Play("loop", {1, 1, true});
    Audio::SetMuted(true);
    // The voice counts as stopped at once, although its sound still needs the next frame to fade.
    EXPECT_FALSE(Audio::IsPlaying(loop));
    EXPECT_FALSE(Audio::Play("pop"));
    Frames(1);  // the loop fades out
    // Capturing starts only after the fade-out frame, whose samples need not be zero.
    Audio::Recorder().CaptureMix(true);
    Frames(5);
    EXPECT_EQ(Audio::Recorder().plays().size(), 1u) << "only the loop, started before the mute";
    EXPECT_EQ(Audio::ActiveVoices(), 0);
    for (float s : Audio::Recorder().mix()) ASSERT_EQ(s, 0.0f);

    Audio::SetMuted(false);
    EXPECT_TRUE(Audio::Play("pop"));
}

TEST_F(AudioTest, MasterVolumeScalesTheMix) {
    Audio::Recorder().CaptureMix(true);
    Audio::SetMasterVolume(0.5f);
    Audio::Play("loop", {0.8f, 1, true});
    Frames(1);
    ASSERT_EQ(Audio::Recorder().mix().size(), 800u) << "1/60 s at 48 kHz";
    // Clip 0.5, play volume 0.8 and master 0.5 multiply to 0.2. The last of the 800 samples lies
    // in the second pass of the 480-sample loop, so wrapping is covered too.
    EXPECT_FLOAT_EQ(Audio::Recorder().mix().back(), 0.5f * 0.8f * 0.5f);
}

TEST_F(AudioTest, WavFileLoadsAsMonoAtTheMixRate) {
    // 0.1 s of stereo at 24 kHz: left +0.5, right -0.25 full scale, so the mono mix is +0.125.
    std::vector<int16_t> samples;
    for (int i = 0; i < 2400; ++i) {
        samples.push_back(16384);
        samples.push_back(-8192);
    }
    // The process id keeps test programs running at the same time from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() / ("pourline-wav-" + std::to_string(::getpid()) + ".wav")).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::string bytes = WavBytes(24000, 2, samples);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    std::string error;
    auto clip = AudioClip::LoadWav(path, 48000, &error);
    // Removed before the assertion, which would leave the test early and the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(clip) << error;
    // 2400 stereo frames at 24 kHz become about 4800 mono samples at 48 kHz; the resampler may
    // differ by 1%.
    EXPECT_NEAR((float)clip->samples.size(), 4800, 48);
    EXPECT_NEAR(clip->samples[clip->samples.size() / 2], 0.125f, 0.01f);

    // The file is gone by now, so this load must fail and name the path.
    EXPECT_FALSE(AudioClip::LoadWav(path, 48000, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(AudioTest, AWavThatWouldLastForHoursOnceResampledIsRefused) {
    // 200 KB at 100 Hz is over half an hour: 87 M samples at the mix rate, were it converted.
    std::string path = (std::filesystem::temp_directory_path() / ("pourline-slow-" + std::to_string(::getpid()) + ".wav")).string();
    std::string bytes = WavBytes(100, 1, std::vector<int16_t>(100000, 1000));
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(path, 48000, &error));
    std::remove(path.c_str());
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // 100000 mono samples at 100 Hz last 1000 s, and the message must give both that length and
    // the limit.
    EXPECT_NE(error.find("1000 s (100 Hz), more than the 300 s"), std::string::npos) << error;
    // Reading this one to its end would never finish, so it has to be refused for being a device.
    EXPECT_FALSE(AudioClip::LoadWav("/dev/zero", 48000, &error));
    EXPECT_NE(error.find("device"), std::string::npos) << error;
}

TEST(AudioDevice, RealtimeRunMixesOnTheDevicesThread) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("pourline-realtime-" + std::to_string(::getpid()) + ".raw")).string();
    // SDL picks its driver when audio is initialised, so both variables must be set before Init.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioOptions options;
    options.realtime = true;
    Audio::Init(options);
    // Results are kept in locals and asserted after the cleanup: a failed ASSERT returns at once
    // and would leave the device, the variables and the pause in place for later tests.
    const bool device = Audio::HasDevice();
    Audio::AddClip(Clip("pop", 4800));
    App::Instance().NotifyPause(true);  // in the background: the 0.1 s clip waits
    AudioVoice voice = Audio::Play("pop", {0.5f});
    // Longer than the clip's 0.1 s, so a voice that ignored the pause would have ended by now.
    SDL_Delay(250);
    const bool heldWhilePaused = Audio::IsPlaying(voice);
    App::Instance().NotifyPause(false);
    // No frames run: the device's own thread plays the clip through, in real time.
    for (int waited = 0; Audio::IsPlaying(voice) && waited < 2000; waited += 10) SDL_Delay(10);
    const bool finished = !Audio::IsPlaying(voice);
    // Closing the device first ends the writing before the file is read.
    Audio::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    App::Instance().Reset();
    ASSERT_TRUE(device);
    EXPECT_TRUE(heldWhilePaused);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(Audio::Recorder().plays().empty()) << "a realtime run records nothing";

    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<int16_t> pcm(48000 * 2);
    // Trims the buffer to the samples really read, at most one second of 48 kHz stereo.
    pcm.resize(std::fread(pcm.data(), sizeof(int16_t), pcm.size(), f));
    std::fclose(f);
    std::remove(file.c_str());
    int loud = 0;
    // 0.5 in the clip at volume 0.5 is 0.25, which truncates to 8191 as a 16-bit sample.
    for (int16_t s : pcm) loud += s == (int16_t)(0.25f * 32767.0f);
    // The whole clip would give 2 * 4800 matches; 100 per channel may be lost.
    EXPECT_GE(loud, 2 * 4700) << "the clip at half volume, on both channels";
}

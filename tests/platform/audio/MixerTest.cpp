/*
 * Checks the mixer alone, with no engine, clock or device: the tests pull samples by calling Mix
 * themselves. A voice advances only as samples are mixed, so a duration is measured by counting
 * them. Play returns a nonzero voice id, or 0 when it refuses. The clips are constant, so
 * limiting, fades and jumps show directly in the output values.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "platform/audio/Mixer.h"

namespace {
constexpr int kRate = 48000;

// The clip has the mixer's own rate, so at pitch 1 a clip of n samples lasts n output samples.
std::shared_ptr<AudioClip> Constant(float value, int samples, const char* name = "c") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.assign((size_t)samples, value);
    return clip;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Mixes until the mixer falls silent; the number of samples it took.
int SamplesUntilFree(Mixer& m, int limit) {
    // Mixing one sample per call makes the count exact. An idle mixer gives 0, and a voice that
    // never ends gives the limit instead of hanging the test.
    std::vector<float> one(1);
    for (int n = 0; n < limit; ++n) {
        if (m.ActiveVoices() == 0) return n;
        m.Mix(one.data(), 1);
    }
    return limit;
}
} // namespace

TEST(Mixer, BurstIsHeldToTheVoiceLimitsAndNeverClips) {
    Mixer mixer(kRate, 8);
    auto loud = Constant(0.9f, 4800, "pop");
    auto other = Constant(0.9f, 4800, "chime");
    int started = 0;
    // The last option caps the voices of this one clip at four, so 96 of the 100 calls return 0.
    // Nothing is mixed between the calls, so no voice can end and make room.
    for (int i = 0; i < 100; ++i) started += mixer.Play(loud, {1, 1, false, 4}) != 0;
    EXPECT_EQ(started, 4);
    // The count goes on from 4: with default options the second clip takes the four voices left of
    // the mixer's eight.
    for (int i = 0; i < 100; ++i) started += mixer.Play(other, {}) != 0;
    EXPECT_EQ(started, 8) << "the global limit fills with the other clip";
    EXPECT_EQ(mixer.ActiveVoices(), 8);

    std::vector<float> out(4800);
    mixer.Mix(out.data(), (int)out.size());
    EXPECT_LE(Peak(out), Mixer::kCeiling + 1e-6f) << "eight voices at 0.9 sum to 7.2 before the limiter";
    // The limiter has to bring the sum down to near the ceiling, not push it far below.
    EXPECT_GT(Peak(out), 0.8f * Mixer::kCeiling);
}

TEST(Mixer, LimiterLeavesQuietSoundAlone) {
    Mixer mixer(kRate, 4);
    // 0.3 * 0.5 = 0.15 must come through unscaled. Only half of the clip is mixed, so its end
    // plays no part.
    mixer.Play(Constant(0.3f, 1000), {0.5f});
    std::vector<float> out(500);
    mixer.Mix(out.data(), (int)out.size());
    for (float s : out) ASSERT_FLOAT_EQ(s, 0.15f);
}

TEST(Mixer, PitchChangesHowLongAClipPlays) {
    struct Case {
        float pitch;
        int expected;
    };
    // Pitch is the speed at which the clip is read: 1000 samples last 1000 / 2 = 500 output
    // samples at pitch 2, and 1000 / 0.5 = 2000 at half pitch.
    for (Case c : {Case{1, 1000}, Case{2, 500}, Case{0.5f, 2000}}) {
        Mixer mixer(kRate, 4);
        mixer.Play(Constant(0.5f, 1000), {1, c.pitch});
        EXPECT_NEAR(SamplesUntilFree(mixer, 10000), c.expected, 1) << "pitch " << c.pitch;
    }
}

TEST(Mixer, LoopPlaysOnUntilStoppedThenFadesWithoutAJump) {
    Mixer mixer(kRate, 4);
    uint32_t v = mixer.Play(Constant(0.8f, 100), {1, 1, true});
    std::vector<float> out(5000);
    // Fifty times the clip's length, so the voice must have wrapped around to be at full level
    // still.
    mixer.Mix(out.data(), (int)out.size());
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_FLOAT_EQ(out.back(), 0.8f);

    mixer.Stop(v);
    // A stopped voice no longer counts as playing, but it stays active in the mixer until its fade
    // has been mixed.
    EXPECT_FALSE(mixer.IsPlaying(v));
    mixer.Mix(out.data(), (int)out.size());
    // The first step lies between two Mix calls, from 0.8 at the end of the last buffer to out[0];
    // the buffer was reused, so the old value is written out.
    float largestStep = 0.8f - out[0];
    for (size_t i = 1; i < out.size(); ++i) largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 1]));
    EXPECT_LT(largestStep, 0.01f) << "a loop cut off at once would click";
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, VolumeChangeGlides) {
    Mixer mixer(kRate, 4);
    // Starting at volume 0 on a clip of constant 1 makes each output sample equal to the current
    // volume.
    uint32_t v = mixer.Play(Constant(1.0f, 100, "loop"), {0, 1, true});
    mixer.SetVolume(v, 0.5f);
    std::vector<float> out(kRate / 10);
    mixer.Mix(out.data(), (int)out.size());
    EXPECT_LT(out[0], 0.01f);
    EXPECT_GT(out[kRate / 100], 0.1f);   // under way after 10 ms
    EXPECT_NEAR(out.back(), 0.5f, 0.01f); // there after 100 ms
}

/*
 * Checks synthesised sound by its sample values, with no mixer or device. A Synth is given a
 * length in seconds and a rate; tones and noise are added into its one buffer, and Normalize or
 * MakeLoop then reworks the whole buffer, which is why they follow the last Add. A time becomes a
 * sample index by multiplying it with the rate.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "platform/audio/Synth.h"

namespace {
constexpr int kRate = 48000;

// The measure of a click or a seam; fewer than two samples give 0.
float LargestStep(const std::vector<float>& s) {
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}
} // namespace

TEST(Synth, EnvelopeRisesHoldsAndFallsToSilence) {
    // Rise, hold and fall times: full level at 0.01 s, held to 0.11 s, silent from 0.61 s. Halfway
    // through the fall, at 0.36 s, the level is about 0.03, where a straight line would give 0.5.
    SynthEnvelope e{0.01f, 0.1f, 0.5f};
    struct Case {
        float t, expected, tolerance;
    };
    for (Case c : {Case{-0.1f, 0, 0}, Case{0, 0, 0}, Case{0.005f, 0.5f, 0.01f}, Case{0.01f, 1, 1e-5f},
                   Case{0.05f, 1, 0}, Case{0.36f, 0.0317f, 0.001f}, Case{0.6099f, 0, 0.001f}, Case{0.61f, 0, 0}})
        EXPECT_NEAR(e.At(c.t), c.expected, c.tolerance) << "t = " << c.t;
}

TEST(Synth, LayersStartAndEndSilentAndNormalizeSetsThePeak) {
    Synth s(0.5f, kRate);
    SynthTone tone;
    tone.start = 0.1f;
    tone.frequency = 440;
    tone.envelope = {0.005f, 0, 0.2f};
    // Each partial is a multiple of the frequency and a level: 440 Hz in full and 880 Hz at 0.3.
    tone.partials = {{1, 1}, {2, 0.3f}};
    s.Add(tone);
    SynthNoise noise;
    noise.start = 0.05f;
    noise.envelope = {0.002f, 0, 0.1f};
    s.Add(noise);
    s.Normalize(0.7f);
    const std::vector<float>& x = s.samples();
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    EXPECT_FLOAT_EQ(peak, 0.7f);
    // The noise starts first, at 0.05 s, and the tone ends last, at 0.1 + 0.005 + 0.2 = 0.305 s,
    // so 0.049 s and 0.31 s lie just outside both.
    EXPECT_EQ(x[(size_t)(0.049f * kRate)], 0.0f);
    EXPECT_EQ(x[(size_t)(0.31f * kRate)], 0.0f);
    EXPECT_EQ(x.back(), 0.0f);
    // Soft: no sample-to-sample jump anywhere near a square wave's edge.
    EXPECT_LT(LargestStep(x), 0.35f);
}

TEST(Synth, PartialsAboveNyquistAreLeftOut) {
    Synth s(0.1f, kRate);
    SynthTone tone;
    tone.frequency = 15000;
    tone.envelope = {0.001f, 0.05f, 0.04f};
    tone.partials = {{2, 1}};  // 30 kHz: would alias to 18 kHz
    s.Add(tone);
    // The tone's one partial is left out, so nothing at all is written to the buffer.
    for (float v : s.samples()) ASSERT_EQ(v, 0.0f);
}

TEST(Synth, LoopHasNoSeam) {
    // 100 Hz over a length that is not a whole number of cycles: played in a loop as it is, it would jump.
    Synth s(1.0137f, kRate);
    SynthTone tone;
    tone.frequency = 100;
    // The rise takes about five samples and the hold outlasts the buffer, so no fade hides the
    // jump at the end.
    tone.envelope = {0.0001f, 2.0f, 0.1f};
    s.Add(tone);
    std::vector<float> raw = s.samples();
    float inside = LargestStep(raw);
    // Makes sure the unlooped sound does jump, or the check below would prove nothing. 101.37
    // cycles end partway through a wave; index 4 + 2 = 6 is just past the rise.
    ASSERT_GT(std::fabs(raw.back() - raw[(size_t)(0.0001f * kRate) + 2]), 5 * inside);

    s.MakeLoop(0.2f);
    const std::vector<float>& looped = s.samples();
    // The loop is shorter by the 0.2 s given to MakeLoop: 0.8137 s is about 39058 samples.
    EXPECT_NEAR((float)looped.size(), (1.0137f - 0.2f) * kRate, 2);
    EXPECT_LT(std::fabs(looped.front() - looped.back()), 2 * inside);
}

/*
 * Each Add sums one layer into a shared buffer that starts silent, and layers running past its end
 * are cut off there. Normalize and MakeLoop then rework the whole sum, and Build moves it out, so
 * Build comes last. Blending in MakeLoop can change the peak, so normalize after it when the peak
 * must be exact. Noise layers draw from one random stream, so the order in which they are added
 * affects the samples.
 */
#include "platform/audio/Synth.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The last few milliseconds of every layer fade linearly to exact silence.
constexpr float kTailSeconds = 0.005f;

// From `from` to `to` along an exponential (even steps in pitch), `t` in 0..1.
float ExpLerp(float from, float to, float t) { return from * std::pow(to / from, std::clamp(t, 0.0f, 1.0f)); }
} // namespace

float SynthEnvelope::At(float t) const {
    if (t < 0 || t >= length()) return 0;
    float a;
    // The rise is a raised cosine, flat at both ends: half-way through the attack it gives 0.5.
    // The fall ends at exp(-6.9), about 0.001 or -60 dB. A zero attack or decay skips its branch,
    // so neither divides by zero.
    if (t < attack) a = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / attack);
    else if (t < attack + hold) a = 1;
    else a = std::exp(-6.9f * (t - attack - hold) / decay);
    // The decay alone would stop at 0.001, not 0, so this ramp finishes it; with 2.5 ms left the
    // value is halved.
    float left = length() - t;
    return left < kTailSeconds ? a * left / kTailSeconds : a;
}

Synth::Synth(float seconds, int sampleRate, uint32_t seed)
    : _sampleRate(sampleRate), _samples((size_t)std::ceil(seconds * (float)sampleRate), 0.0f), _random(seed) {}

void Synth::Add(const SynthTone& tone) {
    const float rate = (float)_sampleRate;
    // At 44100 Hz the guard is 19845 Hz, so the fourth partial of a 5000 Hz tone is left out.
    const float nyquistGuard = 0.45f * rate;
    const std::vector<SynthPartial> partials = tone.partials.empty() ? std::vector<SynthPartial>{{1, 1}} : tone.partials;
    // Each partial keeps a running phase, so a gliding or wavering frequency bends the wave
    // without jumps, as computing the sine directly from time would not.
    std::vector<float> phases(partials.size(), 0.0f);
    // A layer with a negative start begins at sample 0, already part-way through its envelope.
    size_t first = (size_t)std::max(0.0f, tone.start * rate);
    size_t end = std::min(_samples.size(), (size_t)((tone.start + tone.envelope.length()) * rate));
    for (size_t i = first; i < end; ++i) {
        float t = (float)i / rate - tone.start;
        float f = tone.frequency;
        // Half-way through a glide from 440 to 880 Hz this gives about 622 Hz; after the glide the
        // end frequency holds.
        if (tone.frequencyEnd > 0 && tone.glide > 0) f = ExpLerp(tone.frequency, tone.frequencyEnd, t / tone.glide);
        if (tone.vibratoDepth > 0) f *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        float sum = 0;
        for (size_t p = 0; p < partials.size(); ++p) {
            float pf = f * partials[p].ratio;
            if (pf >= nyquistGuard) continue;  // would fold back as a harsh alias
            phases[p] += kTwoPi * pf / rate;
            // Wrapping keeps the phase small, where floats are precise. One subtraction is enough
            // because the guard limits each step to less than half a turn.
            if (phases[p] > kTwoPi) phases[p] -= kTwoPi;
            sum += partials[p].gain * std::sin(phases[p]);
        }
        _samples[i] += tone.gain * tone.envelope.At(t) * sum;
    }
}

void Synth::Add(const SynthNoise& noise) {
    const float rate = (float)_sampleRate;
    // k is the filter's damping; the floor on q avoids division by zero and caps k at 20.
    const float k = 1.0f / std::max(noise.q, 0.05f);
    float ic1 = 0, ic2 = 0;  // state of a trapezoidal state-variable filter
    float lastFc = -1, a1 = 0, a2 = 0, a3 = 0;
    size_t first = (size_t)std::max(0.0f, noise.start * rate);
    float length = noise.envelope.length();
    size_t end = std::min(_samples.size(), (size_t)((noise.start + length) * rate));
    for (size_t i = first; i < end; ++i) {
        float t = (float)i / rate - noise.start;
        float fc = noise.frequencyEnd > 0 ? ExpLerp(noise.frequency, noise.frequencyEnd, t / length) : noise.frequency;
        // The tangent below grows without bound towards half the sample rate, so the centre has to
        // stay under it.
        fc = std::clamp(fc, 20.0f, 0.45f * rate);
        if (fc != lastFc) {  // a fixed band needs its coefficients once
            float g = std::tan(std::numbers::pi_v<float> * fc / rate);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
            lastFc = fc;
        }
        float x = _random.Range(-1.0f, 1.0f);
        // One filter step: v1 is the band-pass output and v2 the low-pass. The two states carry
        // over to the next sample, so samples must be processed in order.
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        // k * band-pass has unit gain at the centre whatever the width; the low-pass has unit gain below.
        _samples[i] += noise.gain * noise.envelope.At(t) * (noise.lowPass ? v2 : k * v1);
    }
}

void Synth::Normalize(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer has no peak to scale by.
    if (loudest <= 0) return;
    float scale = peak / loudest;
    for (float& s : _samples) s *= scale;
}

void Synth::MakeLoop(float crossfade) {
    // The blend is capped at half the sound so that head and tail cannot overlap: 0.8 s asked of a
    // 1 s sound becomes 0.5 s, leaving a 0.5 s loop.
    size_t n = std::min(_samples.size() / 2, (size_t)(crossfade * (float)_sampleRate));
    if (n == 0) return;
    size_t tail = _samples.size() - n;
    // Equal-power blend: the two ends are unrelated noise, so their powers add.
    for (size_t i = 0; i < n; ++i) {
        // At i = 0 the weights are 0 and 1, so the loop starts with the sample that originally
        // followed its new last one, which hides the seam.
        float w = (float)i / (float)n * 0.5f * std::numbers::pi_v<float>;
        _samples[i] = _samples[i] * std::sin(w) + _samples[tail + i] * std::cos(w);
    }
    _samples.resize(tail);
}

std::shared_ptr<AudioClip> Synth::Build(std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = _sampleRate;
    clip->samples = std::move(_samples);
    _samples.clear();
    return clip;
}

/*
 * Mix builds each block in two passes: it adds every voice into the buffer while moving that
 * voice's volume and position, then applies master volume and a limiter to the sum. Play adds
 * voices, and the setters only change targets or flags that Mix acts on later. Only Mix removes
 * voices, so a stopped voice keeps its slot until a Mix call has faded it out.
 */
#include "platform/audio/Mixer.h"
#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
constexpr float kGlideSeconds = 0.02f;
constexpr float kLimiterReleaseSeconds = 0.15f;
constexpr float kStopFadeSeconds = 0.008f;
} // namespace

// The exponential coefficients close about 63% of the remaining gap in their named time; the stop
// fade is linear. At 48000 Hz, _fadeStep is 1/384, so full volume reaches zero in 384 samples.
Mixer::Mixer(int sampleRate, int maxVoices)
    : _sampleRate(sampleRate), _maxVoices(maxVoices),
      _glide(1.0f - std::exp(-1.0f / (kGlideSeconds * (float)sampleRate))),
      _release(1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * (float)sampleRate))),
      _fadeStep(1.0f / (kStopFadeSeconds * (float)sampleRate)) {
    assert(sampleRate > 0 && maxVoices > 0);
    _voices.reserve((size_t)maxVoices);
}

// A 22050 Hz clip at pitch 2 in a 44100 Hz mixer advances 1 clip sample per output sample. The
// pitch floor keeps the step positive, so zero or negative pitch cannot hold a voice in place or
// run it backwards.
float Mixer::StepFor(const AudioClip& clip, float pitch) const {
    return std::max(pitch, 0.01f) * (float)clip.sampleRate / (float)_sampleRate;
}

uint32_t Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->samples.empty() || (int)_voices.size() >= _maxVoices) return 0;
    if (params.maxInstances > 0) {
        int same = 0;
        // Instances are matched by pointer, not by content, and voices still fading out count too.
        for (const Voice& v : _voices) same += v.clip == clip;
        if (same >= params.maxInstances) return 0;
    }
    Voice v;
    // The step must be computed before the clip pointer is moved into the voice.
    v.step = StepFor(*clip, params.pitch);
    v.clip = std::move(clip);
    v.id = _nextId++;
    // When the counter wraps it skips 0, which callers read as a refusal.
    if (_nextId == 0) _nextId = 1;
    v.volume = v.targetVolume = std::clamp(params.volume, 0.0f, 1.0f);
    v.loop = params.loop;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

Mixer::Voice* Mixer::Find(uint32_t id) {
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(uint32_t id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Stop(uint32_t voice) {
    if (Voice* v = Find(voice)) v->stopping = true;
}

void Mixer::StopAll() {
    for (Voice& v : _voices) v.stopping = true;
}

void Mixer::SetVolume(uint32_t voice, float volume) {
    if (Voice* v = Find(voice)) v->targetVolume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPitch(uint32_t voice, float pitch) {
    if (Voice* v = Find(voice)) v->step = StepFor(*v->clip, pitch);
}

// False from the moment Stop is called, although the voice still sounds and counts in ActiveVoices
// until its fade ends.
bool Mixer::IsPlaying(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v && !v->stopping;
}

int Mixer::ActiveVoices() const { return (int)_voices.size(); }

void Mixer::SetMasterVolume(float volume) { _master = std::clamp(volume, 0.0f, 1.0f); }

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : _voices) {
        const std::vector<float>& s = v.clip->samples;
        const double length = (double)s.size();
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) break;
                // Subtracting the length rather than resetting to 0 keeps the fractional
                // overshoot, so the loop's period is not rounded to whole samples.
                v.position -= length;
            }
            // Linear interpolation between neighbours; a loop's last sample leads back to its first.
            size_t i0 = (size_t)v.position;
            size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
            float frac = (float)(v.position - (double)i0);
            float sample = s[i0] + (s[i1] - s[i0]) * frac;
            if (v.stopping) {
                v.volume -= _fadeStep;
                if (v.volume <= 0) {
                    v.volume = 0;
                    // Moving to the end and clearing loop makes the voice meet the removal test
                    // below, which a looping voice would otherwise never do.
                    v.position = length;
                    v.loop = false;
                    break;
                }
            } else {
                v.volume += (v.targetVolume - v.volume) * _glide;
            }
            out[i] += sample * v.volume;
            v.position += v.step;
        }
    }
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= (double)v.clip->samples.size(); });

    for (int i = 0; i < frames; ++i) {
        float x = out[i] * _master;
        float level = std::fabs(x);
        float wanted = level > kCeiling ? kCeiling / level : 1.0f;
        // Taking the minimum lowers the gain at once but lets it recover gradually. A level of
        // 1.78 wants gain 0.5 and comes out at 0.89 on that very sample.
        _limiterGain = std::min(_limiterGain + (1.0f - _limiterGain) * _release, wanted);
        out[i] = x * _limiterGain;
    }
}

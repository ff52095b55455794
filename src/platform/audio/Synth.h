#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRandom.h"

/// Loudness of one layer over time: a smooth rise, an optional hold, then an exponential fall that
/// reaches -60 dB at the end of `decay`. Seconds.
struct SynthEnvelope {
    float attack = 0.005f;
    float hold = 0;
    float decay = 0.3f;

    float length() const { return attack + hold + decay; }
    /// 0..1 at `t` seconds from the layer's start; 0 outside the layer.
    float At(float t) const;
};

/// One partial of a tone: a multiple of its frequency (need not be whole: bells and glass are not) and
/// its loudness relative to the others.
struct SynthPartial {
    float ratio = 1;
    float gain = 1;
};

/// A pitched layer: sine partials over a frequency that may glide and waver.
struct SynthTone {
    float start = 0;         ///< seconds into the sound
    float frequency = 440;   ///< Hz
    float frequencyEnd = 0;  ///< glides (exponentially) to this over `glide` seconds; 0 keeps `frequency`
    float glide = 0;
    float gain = 1;
    SynthEnvelope envelope;
    std::vector<SynthPartial> partials;  ///< none: a pure sine
    float vibratoHz = 0;
    float vibratoDepth = 0;  ///< fraction of the frequency
};

/// An unpitched layer: white noise through a band-pass filter whose centre may sweep.
struct SynthNoise {
    float start = 0;
    float gain = 1;
    SynthEnvelope envelope;
    float frequency = 1000;  ///< band centre, Hz
    float frequencyEnd = 0;  ///< the centre sweeps (exponentially) to this across the layer; 0 keeps it
    float q = 1;             ///< higher is a narrower, more whistling band
    bool lowPass = false;    ///< keep everything below `frequency` (12 dB per octave above it) instead of a band
};

/// Builds a short sound by adding layers into a buffer. Sines and filtered noise only: no square or saw
/// edges, and every layer starts and ends at silence, so the sounds are soft and never click.
/// Deterministic: the same layers and seed give the same samples.
class Synth {
public:
    Synth(float seconds, int sampleRate, uint32_t seed = 1);

    void Add(const SynthTone& tone);
    void Add(const SynthNoise& noise);
    /// Scales the whole sound so its loudest sample is `peak` (1 is full scale).
    void Normalize(float peak);
    /// Blends the last `crossfade` seconds into the start and drops them, so the sound loops seamlessly.
    void MakeLoop(float crossfade);

    const std::vector<float>& samples() const { return _samples; }
    int sampleRate() const { return _sampleRate; }
    /// The sound as a clip; the synth is empty afterwards.
    std::shared_ptr<AudioClip> Build(std::string name);

private:
    int _sampleRate;
    std::vector<float> _samples;
    AudioRandom _random;
};

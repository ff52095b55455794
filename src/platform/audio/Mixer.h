#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/audio/AudioClip.h"

/// How one voice plays its clip.
struct VoiceParams {
    float volume = 1;       ///< 0..1
    float pitch = 1;        ///< playback speed: 2 is an octave up (and half as long)
    bool loop = false;
    int maxInstances = 0;   ///< at most this many voices of the same clip at once; 0: only the voice limit
};

/// Sums the playing voices into one mono stream. Pure: no device, no threads; the device code calls Mix
/// from its own thread and locks around every other call.
///
/// Limits: at most `maxVoices` voices; a request over the limit (or over its clip's maxInstances) is
/// refused, not stolen from another voice: a burst of one sound is heard as the first few of it. Whatever
/// the voices add up to, a limiter on the sum keeps every sample within kCeiling, so bursts never clip.
class Mixer {
public:
    /// Loudest sample the mixer writes (about -1 dB of full scale).
    static constexpr float kCeiling = 0.89f;

    Mixer(int sampleRate, int maxVoices);

    /// A voice id, or 0 when the request was refused by a limit.
    uint32_t Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    /// Fades the voice out (a few milliseconds, no click) and frees it.
    void Stop(uint32_t voice);
    void StopAll();
    /// Volume glides to the new value over about 20 ms, so a loop that follows a game value does not crackle.
    void SetVolume(uint32_t voice, float volume);
    void SetPitch(uint32_t voice, float pitch);
    bool IsPlaying(uint32_t voice) const;
    int ActiveVoices() const;
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _master; }

    /// Writes the next `frames` samples of the sum, each within -kCeiling..kCeiling.
    void Mix(float* out, int frames);

    int sampleRate() const { return _sampleRate; }
    int maxVoices() const { return _maxVoices; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        uint32_t id = 0;
        double position = 0;  // in clip samples
        float step = 1;       // clip samples per output sample
        float volume = 0, targetVolume = 0;
        bool loop = false;
        bool stopping = false;
    };

    Voice* Find(uint32_t id);
    const Voice* Find(uint32_t id) const;
    float StepFor(const AudioClip& clip, float pitch) const;

    int _sampleRate;
    int _maxVoices;
    std::vector<Voice> _voices;  // at most _maxVoices, never reallocated after construction
    uint32_t _nextId = 1;
    float _master = 1;
    float _limiterGain = 1;
    float _glide;    // per-sample coefficient of the volume glide
    float _release;  // per-sample coefficient of the limiter's recovery
    float _fadeStep; // per-sample volume drop of a stopping voice
};

#pragma once
#include <array>
#include <optional>
#include <string>
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRandom.h"
#include "sound/SoundEvent.h"
#include "sound/SoundTable.h"

/// Plays the game's sounds for the game's events, as the sound table says: the place where play meets
/// sound. The game calls Play (or the pour's OnParticlesEmitted) at its events; everything about how an
/// event sounds lives in assets/sounds.json.
///
/// Until Install succeeds every call does nothing, so game code runs the same without sound (tests of
/// other parts, tools). Pitch variation draws from the sound's own generator, never the game's.
class SoundEvents {
public:
    /// Particles per second at which the pour plays at full volume (two taps at their default rate).
    static constexpr float kFullPourRate = 300;

    static SoundEvents& Instance();

    /// Loads the table, makes its sounds, starts the audio layer and hooks the pour into the frame;
    /// applies the sound toggle kept in the progress store. False with an error naming the file and the
    /// field (the table's, or the WAV file it names).
    bool Install(const std::string& tablePath, const AudioOptions& options, std::string* error);
    /// The same with a table already read. The table's maxVoices replaces the options' voice limit.
    bool Install(const SoundTable& table, AudioOptions options, std::string* error);
    /// Stops the sound and closes the audio layer.
    void Shutdown();
    bool installed() const { return _table.has_value(); }

    /// Plays the event's sound. `step` counts a series (the n-th coin of a fly-in), raising the pitch by
    /// the entry's pitchStep per step. The pour is continuous and follows OnParticlesEmitted instead.
    void Play(SoundEvent event, int step = 0);
    /// A tap added `count` particles this frame; the pour's loudness follows the rate.
    void OnParticlesEmitted(int count);

    /// The sound toggle, kept in the progress store ("EnableSound"; absent reads as on). Like the other
    /// settings toggles it is not saved by itself: the next save writes it.
    bool SoundEnabled() const;
    void SetSoundEnabled(bool on);

    /// 0..1: how strongly the taps pour, smoothed.
    float pourLevel() const { return _pourLevel; }

private:
    void UpdatePour();
    float SemitonesToPitch(float semitones) const;

    std::optional<SoundTable> _table;
    std::array<float, (size_t)SoundEvent::Count> _lastPlay{};
    std::array<bool, (size_t)SoundEvent::Count> _played{};
    int _emittedThisFrame = 0;
    float _pourLevel = 0;
    float _pourQuietFor = 0;
    AudioVoice _pourVoice;
    AudioRandom _random;
    int _generation = 0;  // the frame hook of an earlier Install does nothing
};

#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include "sound/SoundEvent.h"

/// How one event sounds.
struct SoundTableEntry {
    /// A sound made by the game (SoundRecipes) or a WAV file in the assets folder ("sounds/x.wav").
    std::string sound;
    float volume = 1;          ///< 0..1
    float pitch = 0;           ///< semitones up (negative: down)
    float pitchVariation = 0;  ///< each play shifts the pitch by a random amount within ± this many semitones
    bool loop = false;
    int maxInstances = 4;      ///< voices of this event at once; more requests are not heard
    float cooldown = 0;        ///< seconds after a play during which the event stays silent
    float pitchStep = 0;       ///< semitones added per step of a counted series (coins counting up)
    int maxSteps = 12;         ///< the series stops rising after this many steps
};

/// The sound table (assets/sounds.json): which sound each game event plays and how. A designer tunes it
/// without code:
///
///     { "maxVoices": 16,
///       "events": { "fly_burst": {"sound": "pop", "volume": 0.8, "pitchVariation": 2}, ... } }
///
/// Every event must be listed; unknown events, sounds and fields are errors.
class SoundTable {
public:
    std::string file;  ///< where the table was read from, for messages
    int maxVoices = 16;
    std::array<SoundTableEntry, (size_t)SoundEvent::Count> entries;

    const SoundTableEntry& operator[](SoundEvent e) const { return entries[(size_t)e]; }

    /// Whether a sound name is one the game can make; names ending in ".wav" are always accepted here
    /// (the file is read when the sounds are loaded).
    using SoundKnown = std::function<bool(const std::string&)>;
    /// The table, or none with an error naming the file, the event and the field (also logged).
    static std::optional<SoundTable> Load(const std::string& path, const SoundKnown& known, std::string* error);
    /// The same from text; `file` names it in messages.
    static std::optional<SoundTable> Parse(const std::string& file, const std::string& text, const SoundKnown& known,
                                           std::string* error);
    /// assets/sounds.json.
    static std::string DefaultPath();
};

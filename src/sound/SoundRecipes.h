#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"

/// The game's sounds, made by code at start (there are no recorded samples): sines with a few soft
/// harmonics and band-passed noise, short attacks and releases, every pitch in C major pentatonic so that
/// sounds overlapping in play stay in tune with each other.
class SoundRecipes {
public:
    /// The names the sound table may use.
    static const std::vector<std::string>& Names();
    static bool Has(const std::string& name);
    /// The named sound at `sampleRate`; nullptr for an unknown name. Deterministic.
    static std::shared_ptr<AudioClip> Make(const std::string& name, int sampleRate);
};

#pragma once
#include <cstdint>

/// A small generator (xorshift32) for sound alone: noise and pitch variation draw from their own stream,
/// so whether sound is on never changes the game's random sequence.
class AudioRandom {
public:
    explicit AudioRandom(uint32_t seed = 0x2545F491u) : _state(seed ? seed : 0x2545F491u) {}

    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    /// Uniform in [low, high).
    float Range(float low, float high) { return low + (high - low) * (float)(Next() >> 8) * (1.0f / 16777216.0f); }

private:
    uint32_t _state;
};

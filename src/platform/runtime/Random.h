#pragma once
#include <cstdint>
#include "platform/runtime/MathTypes.h"

/// The engine's random generator (xoshiro128**): one shared stream, seedable, so headless runs repeat.
class Random {
public:
    static void InitState(uint32_t seed);
    /// Integer uniform in [low, high); returns low when high <= low.
    static int Range(int low, int high);
    /// Float uniform in [low, high], both ends included.
    static float Range(float low, float high);
    /// Float uniform in [0, 1], both ends included.
    static float value();
    /// A point uniform in the unit disc.
    static Vec2 insideUnitCircle();
    static uint32_t NextUInt();

private:
    static inline uint32_t _s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};
};

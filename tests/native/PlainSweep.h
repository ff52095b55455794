#pragma once
// The neighbour search written the plain way: sort by distance key, then sweep every later particle whose
// key lies within h. Slow (it tests a whole band across the liquid) but obviously right, so the module's
// faster search is checked against it.

#include "native/FluidPlugin.h"

#include <cstdint>
#include <vector>

struct SweepResult {
    std::vector<FluidPair> pairs;
    std::vector<std::vector<uint16_t>> lists; // by slot
};

// listCapacity: entries per neighbour list (the straightforward layout uses capacity - 1).
SweepResult PlainSweep(const FluidParticle* particles, int32_t count, float h, int32_t maxPairs,
                       int32_t listCapacity);

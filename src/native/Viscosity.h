#pragma once
// Pair viscosity impulses over the last search's pairs.

#include "native/FluidPlugin.h"

#include <cstdint>
#include <vector>

class Viscosity {
public:
    // Allocates the per-slot marks for `capacity` slots; Apply never allocates.
    void Reserve(int32_t capacity);

    // For each pair in order: u = rN . (v1 - v2); when u > 0 the impulse 0.5 dt (1 - q)(A u + B u^2) is taken
    // from v1 and given to v2 along rN, unless it exceeds maxDisplacement: such a pair gets none at all
    // (skipped, not clamped, so violent splashes are not damped). Later pairs see earlier changes; does
    // nothing when both coefficients are 0. Slots must be below the reserved capacity.
    void Apply(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount, const FluidSimulationPars& pars,
               float dt);

private:
    // Pairs come in runs sharing their first particle, each run a chain of dependent updates. Two
    // consecutive runs that share no particle commute, so they are worked through side by side; the marks
    // tell which run last touched a slot.
    bool Independent(const FluidPair* runA, int32_t lengthA, const FluidPair* runB, int32_t lengthB);

    std::vector<uint32_t> _marks;
    uint32_t _generation = 0;
};

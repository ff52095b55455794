#pragma once
// Pair viscosity impulses over the last search's pairs.

#include "native/FluidPlugin.h"
#include "native/Simd4.h"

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
    // Pairs come in runs sharing their first particle. The marks tell which group of runs last touched a
    // slot: a run joins the group when it brings no particle the group (or the run itself) already has.
    static constexpr int32_t RunsInFlight = 4;
    bool Claim(const FluidPair* run, int32_t length, uint32_t mark);

    std::vector<uint32_t> _marks;
    std::vector<Simd4::Floats> _partners; // a group's partner velocities; a group has distinct partners
    uint32_t _generation = 0;
};

#pragma once
// Pair viscosity impulses over the last search's pairs.

#include "native/FluidPlugin.h"
#include "native/JobPool.h"
#include "native/StripRegions.h"
#include "native/Wavefront.h"

#include <cstdint>
#include <vector>

class Viscosity {
public:
    // Allocates the marks for `capacity` particles; Apply never allocates.
    void Reserve(int32_t capacity);

    // velocities and numbers: the particles' velocities under any numbering, and each pair's two particles
    // under it (first | second << 16), in the order of `pairs`, which give rN and q. For each pair in order: u = rN . (v1 - v2); when u > 0 the impulse 0.5 dt (1 - q)(A u + B u^2) is taken
    // from v1 and given to v2 along rN, unless it exceeds maxDisplacement: such a pair gets none at all
    // (skipped, not clamped, so violent splashes are not damped). Later pairs see earlier changes; does
    // nothing when both coefficients are 0. Numbers must be below the reserved capacity.
    void Apply(FluidVec2* velocities, const uint32_t* numbers, const FluidPair* pairs, int32_t pairCount,
               const FluidSimulationPars& pars, float dt);

    // The same over the last search's pairs (numbers are its ranks, in its pair order), with the runs of
    // each region of `regions` worked through side by side (Wavefront): the same bits as Apply.
    void ApplyByRegions(FluidVec2* velocities, const uint32_t* numbers, const FluidPair* pairs, int32_t pairCount,
                        const FluidSimulationPars& pars, float dt, const StripRegions& regions, JobPool& jobs);

private:
    // Pairs come in runs sharing their first particle, each run a chain of dependent updates. Two
    // consecutive runs that share no particle commute, so they are worked through side by side; the marks
    // tell which run last touched a slot. One set per region.
    struct Marks {
        bool Independent(const uint32_t* runA, int32_t lengthA, const uint32_t* runB, int32_t lengthB);
        std::vector<uint32_t> marks;
        uint32_t generation = 0;
    };

    Marks _marks[StripRegions::MaxRegions];
    Wavefront _wave;
};

#pragma once
// Copies of the fields a pass works on, laid out by the neighbour index's ranks for the length of the
// pass: a particle's neighbours then lie a few cache lines from it instead of anywhere in the 60-byte
// records. Gathering and scattering walk the records once in slot order.

#include "native/FluidPlugin.h"

#include <cstdint>
#include <vector>

// A particle as relaxation sees it: where it is and the scratch it leaves in its record.
struct RankedPoint {
    FluidVec2 pos;
    fgCachedValues cachedValues;
};

class RankedParticles {
public:
    // Allocates room for `capacity` particles; nothing is allocated after this.
    void Reserve(int32_t capacity);

    // Velocities of slots 0 .. count-1, each at its rank; valid until the next gather.
    FluidVec2* GatherVelocities(const FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot);
    void ScatterVelocities(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot) const;

    // Positions and cached values of slots 0 .. count-1, each at its rank.
    RankedPoint* GatherPoints(const FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot);
    void ScatterPoints(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot) const;

private:
    std::vector<FluidVec2> _velocities;
    std::vector<RankedPoint> _points;
};

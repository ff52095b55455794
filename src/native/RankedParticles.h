#pragma once
// Copies of the fields a pass works on, laid out by the neighbour index's ranks for the length of the
// pass: a particle's neighbours then lie a few cache lines from it instead of anywhere in the 60-byte
// records. Gathering and scattering walk the records once in slot order.

#include "native/FluidPlugin.h"
#include "native/JobPool.h"
#include "native/Wavefront.h"

#include <cstdint>
#include <vector>

// The particles as relaxation sees them, by rank: where they are and the scratch they leave in their
// records. Apart, so the positions it reads stay dense (8 bytes a particle) in the cache.
struct RankedPoints {
    FluidVec2* pos;
    fgCachedValues* cachedValues;
    const uint16_t* index; // by slot: the records' index fields, whose lists relaxation reads
};

class RankedParticles {
public:
    // Allocates room for `capacity` particles; nothing is allocated after this.
    void Reserve(int32_t capacity);

    // Velocities of slots 0 .. count-1, each at its rank; valid until the next gather. rankOfSlot must
    // give every slot a rank of its own (ranges of slots are copied side by side).
    FluidVec2* GatherVelocities(const FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot,
                                JobPool& jobs);
    void ScatterVelocities(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot, JobPool& jobs) const;

    // Positions and cached values of slots 0 .. count-1, each at its rank, and their index fields by slot.
    RankedPoints GatherPoints(const FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot,
                              JobPool& jobs);
    void ScatterPoints(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot, JobPool& jobs) const;

    // The order in which passes over the copies that must keep their sequence update them side by side.
    Wavefront& Wave() { return _wave; }

private:
    std::vector<FluidVec2> _velocities;
    std::vector<FluidVec2> _positions;
    std::vector<fgCachedValues> _cachedValues;
    std::vector<uint16_t> _index;
    Wavefront _wave;
};

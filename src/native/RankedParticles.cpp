/*
 * Moves particle fields between slot-ordered records and rank-ordered arrays, splitting the
 * copying over a JobPool. A pass gathers, changes the arrays through the returned pointers, then
 * scatters with the same count and rankOfSlot, which reads back whatever the arrays hold by then.
 * Velocities and points have separate arrays, so gathering one leaves the other intact.
 */
#include "native/RankedParticles.h"

#include <algorithm>

namespace {
// Copying is a few nanoseconds a particle: shorter ranges are not worth a hand-off, and they would leave
// the copies of a small liquid spread over other cores' caches for a pass that may run on one thread.
constexpr int32_t CopyGrain = 4096;
} // namespace

void RankedParticles::Reserve(int32_t capacity) {
    // At least one element; a negative capacity would otherwise convert to an enormous size_t.
    const size_t n = static_cast<size_t>(std::max(capacity, 1));
    // assign sets the size, not just the room, because gathers write by index through data().
    // Nothing checks bounds there: count and every rank must stay within n.
    _velocities.assign(n, FluidVec2{0, 0});
    _positions.assign(n, FluidVec2{0, 0});
    _cachedValues.assign(n, fgCachedValues{0, 0, 0, 0});
    _index.assign(n, 0);
    _wave.Reserve(capacity);
}

FluidVec2* RankedParticles::GatherVelocities(const FluidParticle* particles, int32_t count,
                                             const uint16_t* rankOfSlot, JobPool& jobs) {
    FluidVec2* velocities = _velocities.data();
    jobs.For(count, CopyGrain, [=](int32_t begin, int32_t end) {
        // With rankOfSlot[3] == 7, slot 3's velocity lands in velocities[7], and the scatter reads
        // element 7 back into slot 3.
        for (int32_t i = begin; i < end; ++i) velocities[rankOfSlot[i]] = particles[i].velocity;
    });
    return velocities;
}

void RankedParticles::ScatterVelocities(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot,
                                        JobPool& jobs) const {
    const FluidVec2* velocities = _velocities.data();
    jobs.For(count, CopyGrain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) particles[i].velocity = velocities[rankOfSlot[i]];
    });
}

RankedPoints RankedParticles::GatherPoints(const FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot,
                                           JobPool& jobs) {
    const RankedPoints points{_positions.data(), _cachedValues.data(), _index.data()};
    uint16_t* index = _index.data();
    jobs.For(count, CopyGrain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            points.pos[rankOfSlot[i]] = particles[i].pos;
            points.cachedValues[rankOfSlot[i]] = particles[i].cachedValues;
            // Stays by slot, unlike the two fields above.
            index[i] = particles[i].index;
        }
    });
    return points;
}

void RankedParticles::ScatterPoints(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot,
                                    JobPool& jobs) const {
    const FluidVec2* positions = _positions.data();
    const fgCachedValues* cachedValues = _cachedValues.data();
    // The index fields are not written back: RankedPoints exposes them as const, so the records'
    // own still hold.
    jobs.For(count, CopyGrain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            particles[i].pos = positions[rankOfSlot[i]];
            particles[i].cachedValues = cachedValues[rankOfSlot[i]];
        }
    });
}

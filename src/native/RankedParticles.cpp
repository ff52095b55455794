#include "native/RankedParticles.h"

#include <algorithm>

void RankedParticles::Reserve(int32_t capacity) {
    const size_t n = static_cast<size_t>(std::max(capacity, 1));
    _velocities.assign(n, FluidVec2{0, 0});
    _positions.assign(n, FluidVec2{0, 0});
    _cachedValues.assign(n, fgCachedValues{0, 0, 0, 0});
    _index.assign(n, 0);
}

FluidVec2* RankedParticles::GatherVelocities(const FluidParticle* particles, int32_t count,
                                             const uint16_t* rankOfSlot) {
    for (int32_t i = 0; i < count; ++i) _velocities[rankOfSlot[i]] = particles[i].velocity;
    return _velocities.data();
}

void RankedParticles::ScatterVelocities(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot) const {
    for (int32_t i = 0; i < count; ++i) particles[i].velocity = _velocities[rankOfSlot[i]];
}

RankedPoints RankedParticles::GatherPoints(const FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot) {
    for (int32_t i = 0; i < count; ++i) {
        _positions[rankOfSlot[i]] = particles[i].pos;
        _cachedValues[rankOfSlot[i]] = particles[i].cachedValues;
        _index[static_cast<size_t>(i)] = particles[i].index;
    }
    return RankedPoints{_positions.data(), _cachedValues.data(), _index.data()};
}

void RankedParticles::ScatterPoints(FluidParticle* particles, int32_t count, const uint16_t* rankOfSlot) const {
    for (int32_t i = 0; i < count; ++i) {
        particles[i].pos = _positions[rankOfSlot[i]];
        particles[i].cachedValues = _cachedValues[rankOfSlot[i]];
    }
}

#pragma once
// Particle sets for the native tests: records filled the way the fluid manager places a particle.

#include "native/FluidPlugin.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

inline FluidParticle MakeParticle(int32_t slot, float x, float y, float vx = 0, float vy = 0) {
    FluidParticle p;
    std::memset(&p, 0, sizeof p);
    p.pos = FluidVec2{x, y};
    p.prevPos = p.pos;
    p.velocity = FluidVec2{vx, vy};
    p.index = static_cast<uint16_t>(slot);
    return p;
}

// count particles uniform in the rectangle [x0, x0 + w] x [y0, y0 + hgt], with small random velocities.
inline std::vector<FluidParticle> RandomCloud(uint32_t seed, int32_t count, float x0, float y0, float w, float hgt) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(x0, x0 + w), uy(y0, y0 + hgt), uv(-3.0f, 3.0f);
    std::vector<FluidParticle> particles;
    for (int32_t i = 0; i < count; ++i) {
        // One draw per statement: argument evaluation order differs between compilers.
        float x = ux(rng), y = uy(rng), vx = uv(rng), vy = uv(rng);
        particles.push_back(MakeParticle(i, x, y, vx, vy));
    }
    return particles;
}

inline FluidSimulationPars LiquidPars(int32_t capacity, float h = 8.0f) {
    FluidSimulationPars pars;
    std::memset(&pars, 0, sizeof pars);
    pars.capacity = capacity;
    pars.h = h;
    pars.maxDisplacement = 20.0f;
    pars.viscocityA = 0.2f;
    pars.viscocityB = 0.02f;
    pars.k = 0.6f;
    pars.knear = 4.0f;
    pars.restDensity = 2.0f;
    pars.r = 1.0f;
    pars.velocityLimit = 60.0f;
    pars.gravity = FluidVec2{0, -10.0f};
    pars.springK = 1.0f;
    return pars;
}

// Game-like liquid: about 20 neighbours per particle at rest, water-like splash, no visible compression.
inline FluidSimulationPars GameLiquidPars(int32_t capacity) {
    FluidSimulationPars pars;
    std::memset(&pars, 0, sizeof pars);
    pars.capacity = capacity;
    pars.h = 8.0f;
    pars.maxDisplacement = 40.0f;
    pars.viscocityA = 1.0f;
    pars.viscocityB = 0.05f;
    pars.k = 30.0f;
    pars.knear = 120.0f;
    pars.restDensity = 3.0f;
    pars.r = 1.0f;
    pars.velocityLimit = 60.0f;
    pars.gravity = FluidVec2{0.0f, -12.0f};
    pars.springK = 1.0f;
    return pars;
}

// The pair array length the manager allocates: every list stops at 201 entries, so no search can store
// more than ceil(201 capacity / 2) pairs, which is far below the all-pairs count for large capacities.
inline int32_t ManagerPairCapacity(int32_t capacity) {
    const int64_t all = static_cast<int64_t>(capacity) * (capacity + 1) / 2;
    const int64_t capped = (201 * static_cast<int64_t>(capacity) + 1) / 2;
    return static_cast<int32_t>(all < capped ? all : capped);
}

// FNV-1a over the raw bytes of a record array.
template <typename T>
uint64_t HashRecords(const T* records, size_t count) {
    uint64_t hash = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(records);
    for (size_t i = 0; i < count * sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

#pragma once
#include <cmath>
#include <vector>
#include "fluid/Fluid.h"
#include "fluid/FluidPlugin.h"

/// A liquid's records filled by hand, without a scene: `positions` become the used slots (neighbour
/// lists and pairs from the native search, as the renderers see them after a solver step).
inline void FillFluid(Fluid& fluid, int capacity, const std::vector<Vec2>& positions, float h = 8) {
    fluid.simulationPars = {};
    fluid.simulationPars.capacity = capacity;
    fluid.simulationPars.h = h;
    fluid.particles.assign((size_t)capacity, FluidParticle{});
    fluid.allPairs.assign((size_t)Fluid::PairArrayLength(capacity), FluidPair{});
    for (size_t i = 0; i < positions.size(); ++i) {
        FluidParticle& p = fluid.particles[i];
        p.pos = p.prevPos = {positions[i].x, positions[i].y};
        p.index = (uint16_t)i;
    }
    fluid.particlesCount = (int)positions.size();
    FluidPlugin::FluidInit(capacity, &fluid.simulationPars);
    fluid.pairsCount = FluidPlugin::FluidUpdateNeighbours(fluid.particles.data(), fluid.particlesCount, fluid.allPairs.data(),
                                                          (int)fluid.allPairs.size(), &fluid.simulationPars);
}

/// Points on a square grid of `spacing` inside the disc (world units).
inline std::vector<Vec2> DiscCloud(Vec2 center, float radius, float spacing) {
    std::vector<Vec2> out;
    for (float y = -radius; y <= radius; y += spacing)
        for (float x = -radius; x <= radius; x += spacing)
            if (x * x + y * y <= radius * radius) out.push_back({center.x + x, center.y + y});
    return out;
}

// One ResolveFluidShapeSpaceCollisions pass over a level-sized scene: a 320 x 568 screen with 20 wall
// polygons (boxes and tilted ledges split into triangles, as the collider export hands them over), a few
// trigger items, and 4000 particles two units apart resting on the walls.
//
//   BM_ResolveFluidShapeSpaceCollisions  the colliders stand still (the space files its shapes once)
//   BM_ResolveWithAMovingBody            one ledge slides a little before every pass, as a level behaviour
//                                        moves it: the shapes are re-filed in every pass

#include "native/FluidPlugin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float ParticleR = 1.0f;   // world units
constexpr float Spacing = 2.0f;     // between resting particles
constexpr int32_t ParticleCount = 4000;

struct Ledge {
    float cx, cy, halfW, halfH, angle; // centre, half sizes (world units), angle (radians)
};

// Floor, two side walls and 17 ledges spread over the screen.
std::vector<Ledge> Level() {
    std::vector<Ledge> ledges = {{160, 10, 160, 10, 0}, {5, 284, 5, 284, 0}, {315, 284, 5, 284, 0}};
    for (int32_t i = 0; i < 17; ++i) {
        const float cx = 50.0f + static_cast<float>((i * 83) % 220);
        const float cy = 60.0f + 28.0f * static_cast<float>(i);
        const float angle = (i % 3 == 0) ? 0.0f : ((i % 3 == 1) ? 0.15f : -0.2f);
        ledges.push_back({cx, cy, 30.0f + static_cast<float>(i % 4) * 8.0f, 4.0f, angle});
    }
    return ledges;
}

FluidVec2 Corner(const Ledge& l, float sx, float sy) {
    const float c = std::cos(l.angle), s = std::sin(l.angle);
    const float x = sx * l.halfW, y = sy * l.halfH;
    return {l.cx + x * c - y * s, l.cy + x * s + y * c};
}

// Returns the bodies of the ledges, in order.
std::vector<ShapeSpaceBody*> BuildSpace(const std::vector<Ledge>& ledges) {
    RecreateShapeSpace();
    std::vector<ShapeSpaceBody*> bodies;
    for (size_t i = 0; i < ledges.size(); ++i) {
        const Ledge& l = ledges[i];
        ShapeSpaceBody* body = AddShapeSpaceBody();
        bodies.push_back(body);
        const FluidVec2 quad[] = {Corner(l, -1, -1), Corner(l, -1, 1), Corner(l, 1, 1), Corner(l, 1, -1)};
        if (l.angle == 0.0f) {
            AddShapeSpacePolygon(body, quad, 4, {0, 0}, false);
        } else { // polygon colliders arrive as clockwise triangles
            const FluidVec2 a[] = {quad[0], quad[1], quad[2]};
            const FluidVec2 b[] = {quad[0], quad[2], quad[3]};
            AddShapeSpacePolygon(body, a, 3, {0, 0}, false);
            AddShapeSpacePolygon(body, b, 3, {0, 0}, false);
        }
    }
    // Flies and coins: trigger circles in the air.
    for (int32_t i = 0; i < 6; ++i) {
        ShapeSpaceBody* item = AddShapeSpaceBody();
        AddShapeSpaceCircle(item, 12.0f, {40.0f + 45.0f * static_cast<float>(i), 120.0f + 60.0f * static_cast<float>(i)},
                            true);
    }
    return bodies;
}

// Rows of particles standing on the top side of each ledge, R above it, until the count is reached.
std::vector<FluidParticle> RestingParticles(const std::vector<Ledge>& ledges) {
    std::vector<FluidParticle> particles;
    for (int32_t row = 0; static_cast<int32_t>(particles.size()) < ParticleCount; ++row) {
        for (const Ledge& l : ledges) {
            if (l.halfW < 20.0f) continue; // side walls hold nothing
            const float c = std::cos(l.angle), s = std::sin(l.angle);
            for (float x = -l.halfW + Spacing; x < l.halfW - Spacing; x += Spacing) {
                if (static_cast<int32_t>(particles.size()) == ParticleCount) break;
                const float y = l.halfH + ParticleR + Spacing * static_cast<float>(row);
                FluidParticle p{};
                p.index = static_cast<uint16_t>(particles.size());
                p.pos = {l.cx + x * c - y * s, l.cy + x * s + y * c};
                p.prevPos = p.pos;
                particles.push_back(p);
            }
        }
    }
    return particles;
}

void RunPasses(benchmark::State& state, bool moveALedge) {
    const std::vector<Ledge> ledges = Level();
    const std::vector<ShapeSpaceBody*> bodies = BuildSpace(ledges);
    std::vector<FluidParticle> particles = RestingParticles(ledges);
    FluidSimulationPars pars{};
    pars.capacity = ParticleCount;
    pars.r = ParticleR;
    float offset = 0.0f;
    for (auto _ : state) {
        if (moveALedge) {
            offset = offset > 0.0f ? 0.0f : 0.05f; // back and forth, so the resting particles stay put
            UpdateShapeSpaceBodyTransform(bodies[5], {offset, 0.0f}, 0.0f, 1);
        }
        ResolveFluidShapeSpaceCollisions(particles.data(), ParticleCount, &pars, 1.0f / 120.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ParticleCount);
}

void BM_ResolveFluidShapeSpaceCollisions(benchmark::State& state) { RunPasses(state, false); }
void BM_ResolveWithAMovingBody(benchmark::State& state) { RunPasses(state, true); }
BENCHMARK(BM_ResolveFluidShapeSpaceCollisions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveWithAMovingBody)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

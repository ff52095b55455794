// The liquid's contact pass in its two modes, on the same level-like scene: 20 static polygon walls
// (a floor of 8 slabs, 4 pieces up each side, 4 slanted ledges), every one also exported into the native
// shape space, and 4000 particles settled on the floor.
//
//   BM_EngineColliderPass   one frame's contacts (two half-step passes) by Box2D overlap queries
//   BM_ShapeSpacePass       the same by ResolveFluidShapeSpaceCollisions
//
// Both passes start every iteration from the same settled particles (restored untimed). Counters:
// frame_ms (the two passes) and ns_per_particle_pass. After the runs the program prints the ratio of the
// two frame times (goal: the shape space at least 4x faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "LevelScene.h"

namespace {
constexpr int kParticles = 4000;

struct Level {
    Fluid* fluid = nullptr;
    std::vector<FluidParticle> settled;
};

Level& TheLevel() {
    static Level level = [] {
        Level l;
        l.fluid = LevelScene::Build(kParticles, true);
        l.settled = l.fluid->particles;
        return l;
    }();
    return level;
}

double g_frameSeconds[2] = {0, 0};  // mean per mode: engine colliders, shape space

void RunPass(benchmark::State& state, bool chipmunk) {
    Level& level = TheLevel();
    Fluid& fluid = *level.fluid;
    fluid.ChipmunkCollisions = chipmunk;
    const int mask = LayerMask::GetMask({"Colliders", "Default"});
    double seconds = 0;
    for (auto _ : state) {
        fluid.particles = level.settled;
        const auto t0 = std::chrono::steady_clock::now();
        for (int half = 0; half < 2; ++half) fluid.CollisionPass(mask, fluid.fluidStep);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(fluid.particles.data());
    }
    fluid.particles = level.settled;
    const double iterations = (double)std::max<int64_t>(state.iterations(), 1);
    const double frame = seconds / iterations;
    g_frameSeconds[chipmunk ? 1 : 0] = frame;
    state.counters["particles"] = fluid.particlesCount;
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["ns_per_particle_pass"] = frame * 1e9 / (2.0 * fluid.particlesCount);
}

void BM_EngineColliderPass(benchmark::State& state) { RunPass(state, false); }
void BM_ShapeSpacePass(benchmark::State& state) { RunPass(state, true); }
} // namespace

BENCHMARK(BM_EngineColliderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeSpacePass)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_frameSeconds[0] > 0 && g_frameSeconds[1] > 0)
        std::printf("engine colliders %.3f ms / shape space %.3f ms per frame: shape space %.1fx faster\n",
                    g_frameSeconds[0] * 1e3, g_frameSeconds[1] * 1e3, g_frameSeconds[0] / g_frameSeconds[1]);
    return 0;
}

// The fluid manager's whole frame: two half steps of neighbour search, solver passes and the Box2D
// collider pass (one overlap query per particle, push-out from solid walls), then off-screen freezing.
//
//   BM_ManagerFrame/N   N particles settled in a phone-sized container of 20 static polygon walls
//
// Counters: neighbours_per_particle (after the search), ns_per_neighbour_halfstep (frame time per
// particle-neighbour per half step, comparable with BM_SolverFrame), ns_per_particle_collision_halfstep
// (one extra collider pass on the settled liquid, timed on its own, per particle), and
// record_bytes_per_particle (the manager's particle, pair, spring and collided-particle records).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include "LevelScene.h"

namespace {
struct Scene {
    Fluid* fluid;
    double bytesPerParticle;
};

Scene Build(int count) {
    Fluid* fluid = LevelScene::Build(count, false);
    int pids = 0;
    fluid->GetCollidedParticles(nullptr, pids);  // allocates the collided-particle buffer as play would
    const double bytes = (double)fluid->particles.size() * sizeof(FluidParticle) +
                         (double)fluid->allPairs.size() * sizeof(FluidPair) +
                         (double)fluid->springs.size() * sizeof(FluidSpring) + (double)count * sizeof(int32_t);
    return {fluid, bytes / count};
}

double MeanNeighbours(const Fluid& fluid) {
    double sum = 0;
    for (int i = 0; i < fluid.particlesCount; ++i) sum += fluid.particles[i].neighboursCount;
    return fluid.particlesCount ? sum / fluid.particlesCount : 0;
}

void BM_ManagerFrame(benchmark::State& state) {
    const int count = (int)state.range(0);
    Scene scene = Build(count);
    Fluid& fluid = *scene.fluid;
    const int mask = LayerMask::GetMask({"Colliders", "Default"});
    double neighbours = 0, frameSeconds = 0, collisionSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        fluid.Update();
        auto t1 = std::chrono::steady_clock::now();
        neighbours += MeanNeighbours(fluid);
        fluid.CollisionPass(mask, fluid.fluidStep);
        auto t2 = std::chrono::steady_clock::now();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        collisionSeconds += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(fluid.particles.data());
    }
    const double iterations = (double)std::max<int64_t>(state.iterations(), 1);
    const double n = fluid.particlesCount;
    const double meanNeighbours = neighbours / iterations;
    state.counters["particles"] = n;
    state.counters["neighbours_per_particle"] = meanNeighbours;
    state.counters["ns_per_neighbour_halfstep"] = frameSeconds * 1e9 / (iterations * 2 * n * meanNeighbours);
    state.counters["ns_per_particle_collision_halfstep"] = collisionSeconds * 1e9 / (iterations * n);
    state.counters["frame_ms"] = frameSeconds * 1e3 / iterations;
    state.counters["record_bytes_per_particle"] = scene.bytesPerParticle;
}
} // namespace

BENCHMARK(BM_ManagerFrame)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

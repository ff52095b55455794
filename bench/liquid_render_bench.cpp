// Per-frame cost of the liquid's CPU mesh building at 3000 particles: the distance field's blob mesh
// (particles plus pair blobs) and the sprite mesh in each colouring mode. "allocs/frame" counts heap
// allocations made inside the timed loop; it must stay 0.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>
#include "fluid/Fluid.h"
#include "fluid/FluidPlugin.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "progression/Skin.h"
#include "rendering/FluidSpritesRenderer.h"
#include "rendering/QuadsMesh.h"

namespace {
// Grows with every call of the plain operator new, in setup code as well, so a benchmark must take
// a snapshot before its loop and report the difference. It is atomic because new can be called
// from any thread.
std::atomic<long> gAllocations{0};
}

// Counting replacement of the global allocator; GCC cannot see that new and delete here pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would be taken for a failure here; asking for one byte
    // instead keeps the rule that new never returns null.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both the plain and the sized form must hand it back with free,
// which accepts null as delete has to.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int kParticles = 3000;

// A settled-looking body of liquid: a jittered grid, 3 world units apart, with the native neighbour search.
Fluid& Cloud() {
    // The lambda runs on the first call only, ahead of the timed loops; both benchmarks then share
    // this one object.
    static Fluid fluid = [] {
        Fluid f;
        f.simulationPars.capacity = kParticles;
        f.simulationPars.h = 8;
        f.particles.assign(kParticles, FluidParticle{});
        f.allPairs.assign((size_t)Fluid::PairArrayLength(kParticles), FluidPair{});
        // A fixed seed gives the same jitter and velocities in each run, so results can be
        // compared.
        Random::InitState(1);
        for (int i = 0; i < kParticles; ++i) {
            FluidParticle& p = f.particles[(size_t)i];
            // Rows hold 60 particles: i = 125 is column 5, row 2, so about (15, 6) before the
            // jitter. 3000 particles make 50 rows.
            p.pos = {(float)(i % 60) * 3 + Random::Simulation().Range(-0.5f, 0.5f), (float)(i / 60) * 3 + Random::Simulation().Range(-0.5f, 0.5f)};
            p.velocity = {Random::Simulation().Range(-20.0f, 20.0f), Random::Simulation().Range(-20.0f, 20.0f)};
            p.prevPos = p.pos;
            // The index has 16 bits, so kParticles must not exceed 65536 or indices would repeat.
            p.index = (uint16_t)i;
        }
        f.particlesCount = kParticles;
        FluidPlugin::FluidInit(kParticles, &f.simulationPars);
        f.pairsCount = FluidPlugin::FluidUpdateNeighbours(f.particles.data(), f.particlesCount, f.allPairs.data(),
                                                          (int)f.allPairs.size(), &f.simulationPars);
        return f;
    }();
    return fluid;
}

void BM_DistanceFieldBlobs(benchmark::State& state) {
    Fluid& fluid = Cloud();
    QuadsMesh mesh(5000, 2);
    // One untimed build before the snapshot lets the buffers grow to size, so first-use
    // allocations are not charged to the frames.
    mesh.UpdateMeshWithFluidPlusNeighbours(fluid, 6);
    long before = gAllocations;
    for (auto _ : state) {
        mesh.UpdateMeshWithFluidPlusNeighbours(fluid, 6);
        benchmark::DoNotOptimize(mesh.mesh->vertices().data());
    }
    state.counters["allocs/frame"] = benchmark::Counter((double)(gAllocations - before) / (double)state.iterations());
    state.counters["pairs"] = fluid.pairsCount;
}
BENCHMARK(BM_DistanceFieldBlobs);

void BM_SpriteMode(benchmark::State& state) {
    Fluid& fluid = Cloud();
    Skin skin;
    skin.spriteColors = {{1, 0.3f, 0.2f, 1}, {0.2f, 0.4f, 1, 1}, {0.3f, 1, 0.4f, 1}};
    skin.neigboursHueMultiplicator = 12;
    skin.neigboursCountRadiusK = 8;
    using Mode = FluidSpritesRenderer::ColorMode;
    // The benchmark argument is cast straight to the enum, so the order of ColorMode must match
    // both tables below, with Palette as 7.
    const Mode mode = (Mode)state.range(0);
    bool Skin::*flags[] = {&Skin::lerpSpriteColorsByX, &Skin::useOneRandomColor, &Skin::radialColors,
                           &Skin::neigboursCountColor, &Skin::neigboursCountRadius, &Skin::velocityColor,
                           &Skin::positionColorColor};
    // Mode 2, for example, sets radialColors alone. Palette has no flag, and using it as an index
    // would read past the seven entries.
    if (mode != Mode::Palette) skin.*flags[(int)mode] = true;
    const char* names[] = {"lerpSpriteColorsByX", "useOneRandomColor", "radialColors", "neigboursCountColor",
                           "neigboursCountRadius", "velocityColor", "positionColorColor", "palette"};
    state.SetLabel(names[(int)mode]);
    QuadsMesh mesh(kParticles, 0);
    FluidSpritesRenderer::UpdateMesh(mesh, fluid, skin, skin.spriteColors[1]);
    long before = gAllocations;
    for (auto _ : state) {
        // Moves the clock on by a 60th of a second, so successive builds do not all see the same
        // time.
        Time::time += 1.0f / 60;
        FluidSpritesRenderer::UpdateMesh(mesh, fluid, skin, skin.spriteColors[1]);
        benchmark::DoNotOptimize(mesh.mesh->colors().data());
    }
    state.counters["allocs/frame"] = benchmark::Counter((double)(gAllocations - before) / (double)state.iterations());
}
BENCHMARK(BM_SpriteMode)->DenseRange(0, 7);
} // namespace

BENCHMARK_MAIN();

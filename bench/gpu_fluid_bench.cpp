// The GPU liquid against the native solver at the same particle counts, in one run. On this machine the
// GPU is Mesa's llvmpipe, which runs compute kernels on the CPU cores; the figures are kept for the
// record and for how each grows with N.
//
//   BM_GpuFrame/N      one FluidGPU frame: upload, every kernel (four solver iterations), read-back;
//                      counters ms_<kernel> give each kernel's share (one dispatch, waited for)
//   BM_NativeFrame/N   one native frame: two half steps of search, forces, relaxation, velocities
//
// Scene: a block of N particles 3 units apart on the floor of a box whose width grows as sqrt(N), let
// settle for 20 frames before timing. The GPU's walls are drawn colliders; the native ones are clamps.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include "OffscreenGame.h"
#include "app/GameApp.h"
#include "platform/engine/EngineContext.h"
#include "fluid/FluidGPU.h"
#include "native/FluidPlugin.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ComputeShader.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "rendering/LevelShape.h"
#include "../tests/native/TestClouds.h"

namespace {
constexpr float kSpacing = 3;
constexpr int kWarmUpFrames = 20;

// Inner box of a pool twice as wide as deep.
float BoxWidth(int n) { return std::round(std::sqrt((float)n * kSpacing * kSpacing * 2)); }
float FloorY(int n) { return -(BoxWidth(n) + 60) / 2 + 30; }
Vec2 Slot(int n, int i) {
    const int columns = (int)(BoxWidth(n) / kSpacing) - 1;
    return {-BoxWidth(n) / 2 + 1.5f + (float)(i % columns) * kSpacing, FloorY(n) + 1.5f + (float)(i / columns) * kSpacing};
}

void Wall(Vec2 lo, Vec2 hi) {
    GameObject* o = GameObject::Create("wall");
    o->AddComponent<PolygonCollider2D>()->SetPoints({{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}});
    o->AddComponent<LevelShape>();
}

FluidGPU* StartGpu(int n) {
    App& app = App::Instance();
    EngineContext::Reset();
    Log::SetQuiet(true);
    AppOptions o;
    o.headless = true;
    o.offscreenRender = true;
    if (!app.Init(o) || !Graphics::available() || !ComputeShader::Supported()) return nullptr;
    GameApp::InstallEngine();
    SceneManager::CreateScene("bench");
    const float w = BoxWidth(n), floor = FloorY(n);
    Camera* main = GameObject::Create("Main Camera")->AddComponent<Camera>();
    main->transform()->SetPosition({0, 0, -10});
    main->orthographicSize = (w + 60) / (2 * 0.5625f);
    GameObject* cam = GameObject::Create("Collisions Camera");
    cam->transform()->SetPosition({0, 0, -10});
    Camera* collisions = cam->AddComponent<Camera>();
    collisions->depth = 1;
    collisions->cullingMask = 1;
    collisions->backgroundColor = {0, 0, 0, 0};
    Wall({-w / 2 - 20, floor - 20}, {w / 2 + 20, floor});
    Wall({-w / 2 - 20, floor}, {-w / 2, floor + w / 2 + 20});
    Wall({w / 2, floor}, {w / 2 + 20, floor + w / 2 + 20});
    GameObject* liquid = GameObject::Create("Liquid");
    liquid->SetActive(false);
    FluidGPU* f = liquid->AddComponent<FluidGPU>();
    const FluidSimulationPars p = GameLiquidPars(n);
    f->simulationPars = {n, 0.15f, p.h, p.viscocityA, p.viscocityB, p.k, p.knear, p.restDensity, 1, {p.gravity.x, p.gravity.y}};
    f->iterations = 4;
    f->collisoinsCamera = collisions;
    liquid->SetActive(true);
    if (!f->running()) return nullptr;
    for (int i = 0; i < n; ++i) f->AddParticle(Slot(n, i), {0, 0}, 0);
    for (int i = 0; i < kWarmUpFrames; ++i) app.RunFrame(App::kFixedFrameTime);
    return f;
}

void BM_GpuFrame(benchmark::State& state) {
    const int n = (int)state.range(0);
    FluidGPU* f = StartGpu(n);
    if (!f) {
        StopOffscreenGame();
        state.SkipWithError("no GL ES 3.1 compute context");
        return;
    }
    for (auto _ : state) {
        f->Update();
        benchmark::DoNotOptimize(f->particles.data());
    }
    state.counters["particles"] = f->particlesCount;
    // Each kernel once more, waited for, with the bindings and parameters of the last frame.
    ComputeShader& s = *f->FluidShader;
    const int groups = f->ParticleGroups();
    for (const char* name : {"clearNeighbours", "countCells", "prefixSum", "scatterCells", "findNeighbours",
                             "applyViscosity", "applyForcesAndMove", "ddr", "applyDDR", "collisions",
                             "calcNextVelocities"}) {
        const int k = s.FindKernel(name);
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        s.Dispatch(k, std::string(name) == "prefixSum" ? 1 : groups, 1, 1);
        glFinish();
        state.counters[std::string("ms_") + name] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    StopOffscreenGame();
}

void BM_NativeFrame(benchmark::State& state) {
    const int n = (int)state.range(0);
    FluidSimulationPars pars = GameLiquidPars(n);
    std::vector<FluidParticle> particles;
    for (int i = 0; i < n; ++i) {
        const Vec2 at = Slot(n, i);
        particles.push_back(MakeParticle(i, at.x, at.y));
    }
    std::vector<FluidPair> pairs((size_t)ManagerPairCapacity(n));
    FluidInit(n, &pars);
    const float w = BoxWidth(n), floor = FloorY(n);
    auto halfStep = [&] {
        FluidUpdateNeighbours(particles.data(), n, pairs.data(), (int32_t)pairs.size(), &pars);
        FluidStepBeforeCollisions(particles.data(), n, &pars, nullptr, 0, 0.075f);
        for (FluidParticle& p : particles) {
            p.pos.x = std::clamp(p.pos.x, -w / 2, w / 2);
            p.pos.y = std::max(p.pos.y, floor);
        }
        FluidStepAfterCollisions(particles.data(), n, &pars, 0.075f, 0.0f);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) halfStep(), halfStep();
    for (auto _ : state) {
        halfStep();
        halfStep();
        benchmark::DoNotOptimize(particles.data());
    }
    state.counters["particles"] = n;
}

} // namespace

BENCHMARK(BM_GpuFrame)->Arg(5000)->Arg(20000)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeFrame)->Arg(5000)->Arg(20000)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

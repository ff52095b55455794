// The liquid's contact pass in its two modes, on the same level-like scene: 20 static polygon walls
// (a floor of 8 slabs, 4 pieces up each side, 4 slanted ledges), every one also exported into the native
// shape space, and 4000 particles settled on the floor.
//
//   BM_EngineColliderPass   one frame's contacts (two half-step passes) by Box2D overlap queries
//   BM_ShapeSpacePass       the same by ResolveFluidChipmunkCollisions
//
// Both passes start every iteration from the same settled particles (restored untimed). Counters:
// frame_ms (the two passes) and ns_per_particle_pass. After the runs the program prints the ratio of the
// two frame times (goal: the shape space at least 4x faster).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"

namespace {
constexpr int kParticles = 4000;
// Inner faces of the container (world units): the lower part of a 320 x 568 screen centred on the origin.
constexpr float kLeft = -150, kRight = 150, kFloor = -270;
constexpr float kThickness = 10;

void Wall(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const char* layer) {
    GameObject* o = GameObject::Create("Wall");
    o->layer = LayerMask::NameToLayer(layer);
    o->AddComponent<PolygonCollider2D>()->SetPoints({a, b, c, d});
    o->AddComponent<ChipmunkCollider>();
}

void Container() {
    const float slab = (kRight - kLeft) / 8;
    for (int i = 0; i < 8; ++i) {
        const float x0 = kLeft + slab * (float)i, x1 = x0 + slab;
        Wall({x0, kFloor - kThickness}, {x0, kFloor}, {x1, kFloor}, {x1, kFloor - kThickness}, "Default");
    }
    for (int i = 0; i < 4; ++i) {
        const float y0 = kFloor - kThickness + 100.0f * (float)i, y1 = y0 + 100;
        Wall({kLeft - kThickness, y0}, {kLeft - kThickness, y1}, {kLeft, y1}, {kLeft, y0}, "Colliders");
        Wall({kRight, y0}, {kRight, y1}, {kRight + kThickness, y1}, {kRight + kThickness, y0}, "Colliders");
    }
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float x = side * 110, y = 40.0f + 60.0f * (float)i;
        Wall({x - 30, y + 10 * side}, {x - 30, y + 10 * side + 4}, {x + 30, y - 10 * side + 4}, {x + 30, y - 10 * side},
             "Colliders");
    }
}

struct Level {
    Fluid* fluid = nullptr;
    std::vector<FluidParticle> settled;
};

Level& TheLevel() {
    static Level level = [] {
        App::Instance().Reset();
        SceneManager::Reset();
        SceneWorld::Reset();
        Physics2D::Reset();
        SceneManager::Install();
        SceneWorld::Install();
        Physics2D::Install();
        Random::InitState(3);
        Screen::width = 540;
        Screen::height = 960;
        std::string error;
        if (!Settings::Load(Assets::Path("settings.json"), &error)) std::fprintf(stderr, "%s\n", error.c_str());
        nlohmann::json root = Settings::Root();
        root["fluid"]["capacity"] = kParticles;
        Settings::Set(root);
        // As a level's root does before its colliders export themselves.
        FluidPlugin::RecreateChipmunkSpace();

        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 284;
        Level l;
        l.fluid = GameObject::Create("Fluid")->AddComponent<Fluid>();
        Container();
        const int columns = (int)((kRight - kLeft - 4) / 3);
        for (int i = 0; i < kParticles; ++i)
            l.fluid->AddParticle({kLeft + 2 + 3.0f * (float)(i % columns), kFloor + 2 + 3.0f * (float)(i / columns)},
                                 {0, 0}, 0, false);
        for (int frame = 0; frame < 300; ++frame) App::Instance().RunFrame(App::kFixedFrameTime);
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

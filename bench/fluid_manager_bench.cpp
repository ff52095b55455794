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

#include <chrono>
#include <cmath>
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
// Inner faces of the container (world units): the lower part of a 320 x 568 screen centred on the origin.
constexpr float kLeft = -150, kRight = 150, kFloor = -270;
constexpr float kThickness = 10;

void Wall(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const char* layer) {
    GameObject* o = GameObject::Create("Wall");
    o->layer = LayerMask::NameToLayer(layer);
    o->AddComponent<PolygonCollider2D>()->SetPoints({a, b, c, d});
}

// 20 walls: a floor of 8 slabs, 4 pieces up each side and 4 slanted ledges inside.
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

struct Scene {
    Fluid* fluid;
    double bytesPerParticle;
};

Scene Build(int count) {
    App::Instance().Reset();
    SceneManager::Reset();
    SceneWorld::Reset();
    Physics2D::Reset();
    SceneManager::Install();
    SceneWorld::Install();
    Random::InitState(3);
    Screen::width = 540;
    Screen::height = 960;
    std::string error;
    Settings::Load(Assets::Path("settings.json"), &error);
    nlohmann::json root = Settings::Root();
    root["fluid"]["capacity"] = count;
    Settings::Set(root);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 284;
    Fluid* fluid = GameObject::Create("Fluid")->AddComponent<Fluid>();
    Container();
    // A block of liquid 3 units apart over the floor, let go and settled.
    const int columns = (int)((kRight - kLeft - 4) / 3);
    for (int i = 0; i < count; ++i)
        fluid->AddParticle({kLeft + 2 + 3.0f * (float)(i % columns), kFloor + 2 + 3.0f * (float)(i / columns)}, {0, 0}, 0,
                           false);
    for (int frame = 0; frame < 300; ++frame) App::Instance().RunFrame(App::kFixedFrameTime);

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

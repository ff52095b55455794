// The whole headless frame of the liquid sandbox at 3000 particles, rendered offscreen on llvmpipe:
// simulation, collisions, mesh rebuilds and drawing with the liquid skin and with a sprite skin. Software
// rendering is not the target hardware; the numbers are kept for the record.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include "OffscreenGame.h"
#include "app/SandboxController.h"
#include "fluid/Fluid.h"
#include "fluid/PointEmitter.h"
#include "platform/runtime/App.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {
constexpr int kParticles = 3000;

bool StartSandbox(int skin) {
    if (!StartOffscreenGame()) return false;
    App& app = App::Instance();
    SandboxController::startSkin = skin;
    SceneManager::LoadSceneAsync("Sandbox");
    app.RunFrame(App::kFixedFrameTime);
    // A settled pool of kParticles: placed on a grid inside the container, then relaxed.
    Fluid* fluid = GameObject::FindObjectOfType<Fluid>();
    if (!fluid) return false;
    for (PointEmitter* tap : GameObject::FindObjectsOfType<PointEmitter>()) tap->StopEmit();
    for (int i = 0; i < kParticles; ++i)
        fluid->AddParticle({-100.0f + (i % 66) * 3.0f, -190.0f + (i / 66) * 3.0f}, {0, 0}, 0, false);
    for (int i = 0; i < 120; ++i) app.RunFrame(App::kFixedFrameTime);
    return true;
}

void SandboxFrame(benchmark::State& state, int skin) {
    if (!StartSandbox(skin)) {
        state.SkipWithError("no GL context or no sandbox");
        return;
    }
    for (auto _ : state) {
        App::Instance().RunFrame(App::kFixedFrameTime);
        glFinish();
    }
    state.counters["particles"] = GameObject::FindObjectOfType<Fluid>()->particlesCount;
    StopOffscreenGame();
}
} // namespace

/// Skin 0 of assets/skins.json is a liquid (distance-field) skin, skin 2 a sprite skin.
static void BM_SandboxFrameLiquidSkin(benchmark::State& state) { SandboxFrame(state, 0); }
static void BM_SandboxFrameSpriteSkin(benchmark::State& state) { SandboxFrame(state, 2); }
BENCHMARK(BM_SandboxFrameLiquidSkin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxFrameSpriteSkin)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// One skin preview (128 px) drawn offscreen on llvmpipe, for a liquid-quad skin, a sprite skin and a skin
// with both: what opening a screen full of previews costs. Software rendering is not the target
// hardware; the numbers are kept for the record.
#include <benchmark/benchmark.h>
#include "app/GameApp.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"
#include "progression/SkinsManager.h"
#include "rendering/SkinPreview.h"

namespace {
bool StartEngine() {
    App& app = App::Instance();
    app.Reset();
    SceneManager::Reset();
    SceneWorld::Reset();
    Log::SetQuiet(true);
    std::string error;
    if (!Settings::Load(Assets::Path("settings.json"), &error)) return false;
    AppOptions o;
    o.headless = true;
    o.offscreenRender = true;
    if (!app.Init(o) || !Graphics::available()) return false;
    GameApp::InstallEngine();
    return true;
}

void StopEngine() {
    SkinsManager::ResetInstance();
    GameApp::ShutdownEngine();
    SceneWorld::Reset();
    App::Instance().Reset();
    Log::SetQuiet(false);
}

void Preview(benchmark::State& state, FluidRenderType type) {
    if (!StartEngine()) {
        state.SkipWithError("no GL context");
        return;
    }
    const Skin* skin = nullptr;
    for (Skin* s : SkinsManager::Instance().AllSkins())
        if (!skin && s->renderType == type) skin = s;
    for (auto _ : state) benchmark::DoNotOptimize(SkinPreview::Render(*skin, SkinPreview::kDefaultSize));
    StopEngine();
}
} // namespace

BENCHMARK_CAPTURE(Preview, quad, FluidRenderType::Quad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, sprites, FluidRenderType::Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, both, FluidRenderType::Both)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// One skin preview (128 px) drawn offscreen on llvmpipe, for a liquid-quad skin, a sprite skin and a skin
// with both: what opening a screen full of previews costs. Software rendering is not the target
// hardware; the numbers are kept for the record.
#include <benchmark/benchmark.h>
#include "OffscreenGame.h"
#include "progression/SkinsManager.h"
#include "rendering/SkinPreview.h"

namespace {
void StopEngine() {
    SkinsManager::ResetInstance();
    StopOffscreenGame();
}

void Preview(benchmark::State& state, FluidRenderType type) {
    if (!StartOffscreenGame()) {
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

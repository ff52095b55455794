// Sound: one frame's mix at the voice limit, and making every game sound at start.
#include <benchmark/benchmark.h>
#include <vector>
#include "platform/audio/Mixer.h"
#include "sound/SoundRecipes.h"

// Keeps mixing and sound making apart: the looping voices start before the timed loop, so mixing
// never pays for building the sound they share.
static void BM_MixFrameAtVoiceLimit(benchmark::State& state) {
    const int voices = (int)state.range(0);
    Mixer mixer(48000, voices);
    auto loop = SoundRecipes::Make("pour", 48000);
    // The second value steps by 0.03 per voice, from 0.8 up to 1.25 at 16 voices.
    for (int i = 0; i < voices; ++i) mixer.Play(loop, {0.5f, 0.8f + 0.03f * (float)i, true});
    std::vector<float> out(800);  // 1/60 s
    for (auto _ : state) {
        mixer.Mix(out.data(), (int)out.size());
        benchmark::DoNotOptimize(out.data());
    }
    // Items are output samples, so items per second over 48000 gives seconds of sound mixed per
    // second.
    state.SetItemsProcessed(state.iterations() * (int64_t)out.size());
}
BENCHMARK(BM_MixFrameAtVoiceLimit)->Arg(1)->Arg(16);

static void BM_MakeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : SoundRecipes::Names()) benchmark::DoNotOptimize(SoundRecipes::Make(name, 48000));
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

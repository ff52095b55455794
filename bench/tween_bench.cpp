// Cost of the tween phase with the pool at its design size: 2000 simultaneous tweens advanced per frame.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace {
constexpr int kTweens = 2000;
constexpr float kFrame = 1.0f / 60.0f;

// Endless yoyo loops keep the population constant for as long as the benchmark runs.
void AdvanceTransforms(benchmark::State& state) {
    Tween::Clear();
    Tween::Init(kTweens);
    std::vector<std::unique_ptr<GameObject>> objects;
    for (int i = 0; i < kTweens; ++i) {
        objects.push_back(GameObject::CreateTemplate("o"));
        Tween::ScaleTo(objects.back()->transform(), 1.5f, 0.5f + 0.001f * i).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Tween::Advance(kFrame);
    state.counters["tweens"] = kTweens;
    Tween::Clear();
}
BENCHMARK(AdvanceTransforms)->Unit(benchmark::kMicrosecond);

void AdvanceFloats(benchmark::State& state) {
    Tween::Clear();
    Tween::Init(kTweens);
    std::vector<float> values(kTweens, 0);
    for (int i = 0; i < kTweens; ++i)
        Tween::To(values[i], 1.0f, 0.5f + 0.001f * i).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) Tween::Advance(kFrame);
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = kTweens;
    Tween::Clear();
}
BENCHMARK(AdvanceFloats)->Unit(benchmark::kMicrosecond);

// Short tweens that end and are replaced from their completion: creation, completion and reuse of slots.
struct Respawner {
    std::vector<float> values = std::vector<float>(kTweens, 0);
    void Spawn(int i) { Tween::To(values[i], 1.0f, 0.05f + 0.001f * (i % 50)).OnComplete([this, i] { Spawn(i); }); }
};

void AdvanceWithChurn(benchmark::State& state) {
    Tween::Clear();
    Tween::Init(kTweens);
    Respawner r;
    for (int i = 0; i < kTweens; ++i) r.Spawn(i);
    for (auto _ : state) Tween::Advance(kFrame);
    state.counters["tweens"] = kTweens;
    Tween::Clear();
}
BENCHMARK(AdvanceWithChurn)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();

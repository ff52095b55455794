// One whole headless game frame on a shipped level holding about 3000 particles (liquid, taps, items,
// controller, HUD; no GPU draw), with each frame phase's share as counters; and the wall time of
// validating every shipped level against the time those levels take to play.
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <benchmark/benchmark.h>
#include "app/GameApp.h"
#include "platform/engine/EngineContext.h"
#include "app/LevelRun.h"
#include "app/LevelValidation.h"
#include "fluid/Fluid.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "level/LevelSolution.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Settings.h"
#include "publisher/OrvexApp.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kParticles = 3000;
// A level whose liquid stays on screen (walls all round), so the count keeps growing to kParticles.
constexpr const char* kLevel = "popart_n_003";
constexpr std::array<FramePhase, 8> kPhases{FramePhase::Input,  FramePhase::Physics,    FramePhase::Update,
                                            FramePhase::Routines, FramePhase::Tweens,  FramePhase::LateUpdate,
                                            FramePhase::BeforeRender, FramePhase::Cleanup};
constexpr std::array<const char*, 8> kNames{"input+loads", "physics", "update", "routines", "tweens", "late",
                                            "before_render+render", "end_of_frame+cleanup"};

bool Prepare() {
    Log::SetQuiet(true);
    std::string error;
    if (!Settings::Load(Assets::Path("settings.json"), &error)) return false;
    DataFolder::SetPath("/tmp/pourline-bench-data");
    return true;
}

void GameFrame(benchmark::State& state) {
    if (!Prepare()) {
        state.SkipWithError("no settings");
        return;
    }
    App& app = App::Instance();
    EngineContext::Reset();
    AppOptions o;
    o.headless = true;
    if (!app.Init(o)) return;
    GameApp::InstallEngine();
    OrvexApp::init();
    Game::StartLevel = kLevel;
    SceneManager::LoadSceneAsync("MasterScene");
    // Phase ends: each hook runs after everything else of its phase.
    std::array<Clock::time_point, kPhases.size()> stamps{};
    std::array<double, kPhases.size()> spent{};
    bool timing = false;
    for (size_t p = 0; p < kPhases.size(); ++p)
        app.AddHook(kPhases[p], [&, p] {
            if (timing) stamps[p] = Clock::now();
        });
    for (int i = 0; i < 2000 && (!Game::Instance || !Game::Instance->fluid || Game::Instance->fluid->particlesCount < kParticles); ++i) {
        app.RunFrame(App::kFixedFrameTime);
        if (Game::Instance && Game::Instance->CurrentState == GameState::LevelIsWaiting)
            Game::Instance->ChangeGameState(GameState::LevelIsPlaying);
    }
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    if (!fluid) {
        state.SkipWithError("the level did not start");
        return;
    }
    timing = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        app.RunFrame(App::kFixedFrameTime);
        Clock::time_point previous = start;
        for (size_t p = 0; p < kPhases.size(); ++p) {
            spent[p] += std::chrono::duration<double>(stamps[p] - previous).count();
            previous = stamps[p];
        }
    }
    double total = 0;
    for (double s : spent) total += s;
    for (size_t p = 0; p < kPhases.size(); ++p) state.counters[std::string("share_") + kNames[p]] = total > 0 ? spent[p] / total : 0;
    state.counters["particles"] = fluid->particlesCount;
    EngineContext::Reset();
}

// Both validation runs of every shipped level; the goal is under a quarter of the time the levels play.
void ValidateLevels(benchmark::State& state) {
    if (!Prepare()) {
        state.SkipWithError("no settings");
        return;
    }
    double playedSeconds = 0, wallSeconds = 0, checkSeconds = 0;
    int levels = 0;
    for (auto _ : state) {
        for (const std::string& name : LevelManager::Levels()) {
            if (!LevelRun::HasLevelFile(name)) continue;
            LevelSolution solution;
            std::string error;
            if (!LevelSolution::Load(LevelSolution::PathFor(name), solution, error)) continue;
            const Clock::time_point start = Clock::now();
            const LevelValidation::Line line = LevelValidation::Validate(name);
            checkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            wallSeconds += line.twoRunsSeconds;
            benchmark::DoNotOptimize(line.ok);
            // The solution's play up to the win, and the no-stroke play until the level was decided.
            playedSeconds += (std::max(0, solution.solvedFrame) + line.waitedFrames) / 60.0;
            ++levels;
        }
    }
    state.counters["levels"] = levels;
    state.counters["played_s"] = playedSeconds;
    // The goal is about the two runs every level gets; the straight-stroke check comes on top.
    state.counters["wall_s"] = wallSeconds;
    state.counters["wall_over_played"] = playedSeconds > 0 ? wallSeconds / playedSeconds : 0;
    state.counters["whole_check_s"] = checkSeconds;
}

// The whole check as a designer runs it, one level at a time and on several cores; the goal is four cores in
// at most a third of the one-core time.
void ValidateLevelsInParallel(benchmark::State& state) {
    const std::string command = std::string(POURLINE_BINARY) + " validate-levels -j " +
                                std::to_string(state.range(0)) + " > /dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
} // namespace

BENCHMARK(GameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ValidateLevels)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(ValidateLevelsInParallel)->Arg(1)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();

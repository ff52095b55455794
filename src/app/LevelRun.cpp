#include "app/LevelRun.h"
#include <chrono>
#include <cstring>
#include "app/GameApp.h"
#include "fluid/Fluid.h"
#include "level/Crystal.h"
#include "level/Game.h"
#include "level/HiddenCoin.h"
#include "level/Key.h"
#include "level/Star.h"
#include "level/LevelManager.h"
#include "level/SolutionPlayer.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "progression/DailySkinClock.h"
#include "progression/UserProgress.h"
#include "screens/DailySkins.h"
#include "publisher/OrvexApp.h"

namespace {
// Frames the start-up and the level load may take before the level is ready (fades included).
constexpr int kMaxLoadFrames = 240;

void ResetEngine() {
    App::Instance().Reset();
    SceneManager::Reset();
    SceneWorld::Reset();
    RoutineScheduler::Clear();
    Time::Reset();
    Input::Reset();
}

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* b = (const unsigned char*)data;
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Add(float f) { Add(&f, sizeof f); }
};
} // namespace

bool LevelRun::HasLevelFile(const std::string& name) {
    return name.find('/') == std::string::npos && Assets::Inside(name) &&
           Files::NotARegularFile(Assets::Path("levels/" + name + ".json")).empty();
}

uint64_t LevelRun::StateHash() {
    Fnv fnv;
    if (Game::Instance && Game::Instance->fluid) {
        const Fluid& fluid = *Game::Instance->fluid;
        for (int i = 0; i < fluid.particlesCount; ++i) {
            fnv.Add(fluid.particles[i].pos.x);
            fnv.Add(fluid.particles[i].pos.y);
        }
    }
    GameObject::ForEachLoadedObject(false, [&](const GameObject& o) {
        if (!o.GetComponent<Collider2D>()) return;
        const Vec3 p = o.transform()->position();
        const Quat q = o.transform()->rotation();
        for (float f : {p.x, p.y, q.z, q.w}) fnv.Add(f);
    });
    return fnv.h;
}

LevelRun::Result LevelRun::Run(const Options& options) {
    Result result;
    const auto start = std::chrono::steady_clock::now();
    ResetEngine();
    AppOptions appOptions;
    appOptions.headless = true;
    appOptions.seed = options.seed;
    appOptions.offscreenRender = !options.screenshot.empty();
    if (!App::Instance().Init(appOptions)) {
        result.error = "cannot start the offscreen renderer";
        return result;
    }
    Random::InitState(options.seed);
    GameApp::InstallEngine();
    OrvexApp::Shutdown();
    OrvexApp::init();
    UserProgress::ResetInstance();
    LevelManager::ResetInstance();
    // The home overlay opens the daily reward pop-up when one is due, and a replay cannot close it, so a
    // run starts with today's reward already taken.
    DailySkins::SetLastDayRewardTimestamp(DailySkinClock::NowTicks());
    LevelManager::Instance().SetAvailability(HasLevelFile);
    Game::StartLevel = options.level;

    std::unique_ptr<SolutionPlayer> player;
    if (options.solution) {
        player = std::make_unique<SolutionPlayer>(*options.solution);
        App::Instance().SetInputSource(player.get());
    }
    App& app = App::Instance();
    SceneManager::LoadSceneAsync("MasterScene");
    for (int frame = 0; frame < kMaxLoadFrames + options.frames; ++frame) {
        if (!options.screenshot.empty() && Game::Instance && Game::Instance->levelFrame() == options.frames - 1)
            Screenshot::Request(options.screenshot);
        app.RunFrame(App::kFixedFrameTime);
        Game* game = Game::Instance;
        if (!game) continue;
        if (!game->lastLoadError().empty()) {
            result.error = game->lastLoadError();
            break;
        }
        const int levelFrame = game->levelFrame();
        if (levelFrame < 0) continue;
        result.loaded = true;
        result.framesPlayed = levelFrame;
        // Without strokes, play starts at once, as if the player had pressed and let go.
        if (!options.solution && game->CurrentState == GameState::LevelIsWaiting)
            game->ChangeGameState(GameState::LevelIsPlaying);
        if (game->CurrentState == GameState::LevelCompleted && result.solvedFrame < 0) {
            result.completed = true;
            result.solvedFrame = levelFrame;
            if (options.stopWhenCompleted && options.screenshot.empty()) break;
        }
        if (levelFrame >= options.frames) break;
    }
    if (Game* game = Game::Instance) {
        result.finalState = game->CurrentState;
        result.particles = game->fluid ? game->fluid->particlesCount : 0;
    }
    auto count = [&](auto items, auto collected) {
        for (auto* item : items) {
            ++result.items;
            result.itemsCollected += collected(item) ? 1 : 0;
        }
    };
    count(GameObject::FindObjectsOfType<Star>(true), [](Star* s) { return s->Collected; });
    count(GameObject::FindObjectsOfType<Key>(true), [](Key* k) { return k->isCollected(); });
    count(GameObject::FindObjectsOfType<Crystal>(true), [](Crystal* c) { return c->Collected; });
    count(GameObject::FindObjectsOfType<HiddenCoin>(true), [](HiddenCoin* h) { return h->Collected; });
    result.stateHash = StateHash();
    if (options.atEnd) options.atEnd();
    if (!result.loaded && result.error.empty()) result.error = "the level did not become ready in time";
    App::Instance().SetInputSource(nullptr);
    GameApp::ShutdownEngine();
    Game::StartLevel.clear();
    ResetEngine();
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

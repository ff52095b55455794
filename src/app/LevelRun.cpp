/*
 * Plays one level without a window, frame by frame at a fixed time step, and reports how it ended.
 * Run starts the engine, loads the scene, steps frames until a stop condition is met, then gathers
 * the final state, its hash and an optional picture around the engine's shutdown. It works through
 * process-wide objects such as App and Game::Instance, so runs must follow one another and not
 * overlap.
 */
#include "app/LevelRun.h"
#include <chrono>
#include <cstring>
#include "app/GameApp.h"
#include "fluid/Fluid.h"
#include "level/FreeItem.h"
#include "level/Game.h"
#include "level/GameContext.h"
#include "level/LevelItems.h"
#include "level/LevelManager.h"
#include "level/SolutionPlayer.h"
#include "platform/engine/EngineContext.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "progression/DailySkinClock.h"
#include "screens/DailySkins.h"
#include "publisher/OrvexApp.h"

namespace {
// Frames the start-up and the level load may take before the level is ready (fades included).
constexpr int kMaxLoadFrames = 240;
// Frames a ready level may stand still under the driver's screens before the run gives up on it.
constexpr int kMaxHeldFrames = 60 * 60;

// Folds in one byte at a time by xor and multiply, so the result depends on the order of the bytes
// as well as their values. Floats go in as raw bits: 0.0 and -0.0 hash differently.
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
    // A name with a slash is refused before any path is built; an empty answer from
    // NotARegularFile counts as found.
    return name.find('/') == std::string::npos && Assets::Inside(name) &&
           Files::NotARegularFile(Assets::Path("levels/" + name + ".json")).empty();
}

// Particles go in first, then the visited objects that have a collider, so the same positions
// visited in another order give another hash. Without a game or a fluid the particle part is
// skipped.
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
        // A turn about the z axis leaves the quaternion's x and y at 0, so z and w are enough to
        // describe it.
        for (float f : {p.x, p.y, q.z, q.w}) fnv.Add(f);
    });
    return fnv.h;
}

LevelRun::Result LevelRun::Run(const Options& options) {
    Result result;
    const auto start = std::chrono::steady_clock::now();
    GameContext::Install();
    EngineContext::Reset();
    // The count is not reset here, so the run's own errors are found by subtracting this number.
    const int errorsBefore = Log::ErrorCount();
    Log::ForgetFirstError();
    AppOptions appOptions;
    appOptions.headless = true;
    appOptions.seed = options.seed;
    appOptions.offscreenRender = !options.screenshot.empty();
    if (options.width > 0 && options.height > 0) {
        appOptions.width = options.width;
        appOptions.height = options.height;
    }
    if (!App::Instance().Init(appOptions)) {
        result.error = "cannot start the offscreen renderer";
        return result;
    }
    GameApp::InstallEngine();
    OrvexApp::init();
    // The home overlay opens the daily reward pop-up when one is due, and a replay cannot close it, so a
    // run starts with today's reward already taken.
    DailySkins::SetLastDayRewardTimestamp(DailySkinClock::NowTicks());
    LevelManager::Instance().SetAvailability(HasLevelFile);
    Game::StartLevel = options.level;

    // The app is given a raw pointer, so the player is held at function scope, where it outlives
    // every frame and the Reset at the end.
    std::unique_ptr<SolutionPlayer> player;
    if (options.solution) {
        player = std::make_unique<SolutionPlayer>(*options.solution);
        App::Instance().SetInputSource(player.get());
    }
    App& app = App::Instance();
    SceneManager::LoadSceneAsync("MasterScene");
    int readyFrame = -1, loads = -1;
    // The limit changes once the level is ready. Ready at frame 50 with homeFrames 10 and frames
    // 600, the loop may go on while frame - 50 < 4210. The large allowance is needed because
    // levelFrame can stand still while loop frames pass.
    for (int frame = 0; readyFrame < 0 ? frame < kMaxLoadFrames
                                       : frame - readyFrame < options.homeFrames + options.frames + kMaxHeldFrames;
         ++frame) {
        app.RunFrame(App::kFixedFrameTime);
        if (options.everyFrame) options.everyFrame();
        if (options.stopOnError && Log::ErrorCount() > errorsBefore) break;
        Game* game = Game::Instance;
        if (!game) continue;
        if (!game->lastLoadError().empty()) {
            result.error = game->lastLoadError();
            break;
        }
        // Tested before loads is updated below, so a load that began and finished within one frame
        // still shows as a changed count. The result keeps the numbers of the level that was left.
        if (result.loaded && (game->CurrentState == GameState::LevelIsLoading || game->loadsFinished() != loads)) {
            result.leftLevel = true;
            result.leftFor = game->CurrentLevelInfo.name;
            break;
        }
        if (game->levelFrame() < 0) continue;
        if (readyFrame < 0) readyFrame = frame;
        result.loaded = true;
        loads = game->loadsFinished();
        // Requested on every frame from this point on, not just once; with homeFrames 0 that
        // includes the ready frame itself.
        if (frame - readyFrame >= options.homeFrames) game->BeginPlay();
        if (options.afterFrame) options.afterFrame(frame - readyFrame);
        const int levelFrame = game->levelFrame();
        result.framesPlayed = levelFrame;
        if (game->CurrentState == GameState::LevelCompleted && result.solvedFrame < 0) {
            result.completed = true;
            result.solvedFrame = levelFrame;
            // With a screenshot wanted, completion does not end the run, since the picture is
            // taken only when framesPlayed has reached options.frames.
            if ((options.stopWhenCompleted || options.untilDecided) && options.screenshot.empty()) break;
        }
        if (options.untilDecided && game->CurrentState != GameState::LevelIsWaiting &&
            game->TapsSpentAndLiquidSettled()) {
            result.settled = true;
            break;
        }
        if (levelFrame >= options.frames) break;
    }
    // These values, the items and the hash are read before the Reset below, while the level still
    // exists.
    if (Game* game = Game::Instance) {
        result.finalState = game->CurrentState;
        result.particles = game->fluid ? game->fluid->particlesCount : 0;
    }
    for (const LevelItems::Item& item : LevelItems::All()) {
        ++result.items;
        if (!item.collected) continue;
        ++result.itemsCollected;
        if (!item.object->GetComponent<FreeItem>()) result.unmarkedItemsCollected.push_back(item.object->name);
    }
    result.stateHash = StateHash();
    // The picture is taken now, while the last frame is on screen, and written only once the whole run,
    // shutdown included, is known to have logged no error.
    Screenshot::Frame picture;
    if (!options.screenshot.empty() && result.loaded && !result.leftLevel && result.framesPlayed >= options.frames &&
        Log::ErrorCount() == errorsBefore)
        picture = Screenshot::Capture(options.screenshot);
    if (options.atEnd) options.atEnd();
    // A load error found in the loop takes precedence, then the first logged error, then the
    // timeout text. The log was cleared of its first error at the start, so an earlier run's
    // message cannot appear here.
    if (!result.loaded && result.error.empty())
        result.error = Log::FirstError().empty() ? "the level did not become ready in time" : Log::FirstError();
    EngineContext::Reset();
    if (!picture.empty() && Log::ErrorCount() == errorsBefore)
        result.screenshotWritten = Screenshot::Save(options.screenshot, picture);
    // Counted after the shutdown and the saving of the picture, so errors logged by either are
    // included.
    result.errors = Log::ErrorCount() - errorsBefore;
    result.firstError = Log::FirstError();
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

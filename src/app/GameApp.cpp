#include "app/GameApp.h"
#include "app/CommandLine.h"
#include "app/EditorDocument.h"
#include "app/EditorScript.h"
#include "app/LevelEditor.h"
#include "app/FormatLevels.h"
#include "app/GameFlow.h"
#include "progression/DailySkinClock.h"
#include "screens/DailySkins.h"
#include "screens/TopCoins.h"
#include "app/LevelRun.h"
#include "app/PlayThrough.h"
#include "app/LevelValidation.h"
#include "app/SandboxController.h"
#include "app/ScreenGallery.h"
#include "common/GameSetup.h"
#include "app/UiGallery.h"
#include "app/VersionInfo.h"
#include <cstdio>
#include <fmt/format.h>
#include "level/Game.h"
#include "level/GameContext.h"
#include "platform/engine/EngineContext.h"
#include "level/LevelManager.h"
#include "level/LevelSolution.h"
#include "progression/UserProgress.h"
#include "platform/scene/ComponentRegistry.h"
#include "rendering/LevelArtComponents.h"
#include "rendering/RenderingComponents.h"
#include "screens/ScreenComponents.h"
#include <algorithm>
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "behaviours/BehaviourComponents.h"
#include "drawing/DrawingComponents.h"
#include "fluid/FluidComponents.h"
#include "level/LevelComponents.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Files.h"
#include "platform/system/Settings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiRenderer.h"
#include "progression/ProgressTool.h"
#include "progression/SkinsManager.h"
#include "rendering/SkinPreviewSheet.h"
#include "publisher/OrvexApp.h"
#include "publisher/PublisherComponents.h"
#include "sound/SoundEvents.h"

namespace {
// The game's background colour, a warm paper white.
constexpr ColorF kBackground{0.96f, 0.94f, 0.89f, 1.0f};

// The gallery's world behind the interface: only the camera.
void BuildBackdrop(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 284;
    camera->backgroundColor = kBackground;
}

// `--headless --level NAME [--replay FILE]`: one line saying how the level went.
int PlayOneLevel(const CommandLine& cl) {
    LevelSolution solution;
    LevelRun::Options options;
    options.level = cl.level;
    options.seed = cl.seed;
    options.screenshot = cl.screenshot;
    options.width = cl.width;
    options.height = cl.height;
    options.stopWhenCompleted = cl.frames < 0;
    if (!cl.replay.empty()) {
        std::string error;
        if (!LevelSolution::Load(cl.replay, solution, error)) {
            std::fprintf(stderr, "pourline: %s\n", error.c_str());
            return 1;
        }
        options.solution = &solution;
        options.frames = solution.frames;
    }
    if (cl.frames >= 0) options.frames = cl.frames;
    const LevelRun::Result r = LevelRun::Run(options);
    if (!r.loaded) {
        std::fprintf(stderr, "pourline: level %s: %s\n", cl.level.c_str(), r.error.c_str());
        return 1;
    }
    std::printf("%s: %s, state %s after %d frames, %d particles, items %d/%d, hash %016llx%s\n", cl.level.c_str(),
                r.completed ? fmt::format("solved at frame {}", r.solvedFrame).c_str() : "not solved",
                GameStateName(r.finalState), r.framesPlayed, r.particles, r.itemsCollected, r.items,
                (unsigned long long)r.stateHash,
                r.leftLevel ? fmt::format("; the run ended there: the game left the level for {} (a skip, a next or a restart)",
                                          r.leftFor).c_str()
                            : "");
    if (!r.error.empty()) {
        std::fprintf(stderr, "pourline: %s\n", r.error.c_str());
        return 1;
    }
    // Scripts and level checks trust the exit code: a run that met an error fails, as any headless run does.
    if (r.errors > 0) {
        std::fprintf(stderr, "pourline: the run met %d error(s), the first: %s%s\n", r.errors, r.firstError.c_str(),
                     cl.screenshot.empty() ? "" : "; no screenshot written");
        return 1;
    }
    if (!cl.screenshot.empty() && !r.screenshotWritten) {
        std::fprintf(stderr, "pourline: no screenshot written: the run ended at level frame %d, before frame %d\n",
                     r.framesPlayed, options.frames);
        return 1;
    }
    return 0;
}

// The player's own data folder: the log and F12 screenshots go there, even in a made-up run.
std::string g_playerFolder;

// A screen, a gallery, the sandbox and the skin previews play made-up runs: they must not change the
// player's progress, so they take no lock and keep whatever they save in a scratch folder of their own.
bool MadeUpRun(const CommandLine& cl) { return cl.edit || !cl.screen.empty() || cl.uiGallery || cl.sandbox || !cl.skinPreviews.empty(); }

bool PrepareFolders(const CommandLine& cl) {
    if (!cl.dataDir.empty() && !DataFolder::SetPath(cl.dataDir)) {
        Log::Error("cannot use the data folder {}", cl.dataDir);
        return false;
    }
    std::string lockError;
    if (!MadeUpRun(cl) && !DataFolder::Lock(&lockError)) {
        std::fprintf(stderr, "pourline: %s\n", lockError.c_str());
        return false;
    }
    g_playerFolder = DataFolder::Path();
    if (MadeUpRun(cl) && !DataFolder::UseScratch()) {
        Log::Error("cannot make a scratch data folder for this made-up run");
        return false;
    }
    return true;
}

// The log opens once the window (and its GL context) is up or has failed, so its first line can name the
// renderer; a failure to start is kept and written after it.
void OpenLog(const App& app, bool started) {
    const std::string renderer = !started       ? "unavailable"
                                 : app.window() ? app.window()->RendererName()
                                                : "none (headless, nothing drawn)";
    Log::OpenFile(g_playerFolder + "pourline.log", VersionInfo::OneLine(renderer));
}

bool LoadAssets(const CommandLine& cl) {
    std::string error;
    if (!Assets::Locate(cl.assetsDir, &error)) {
        Log::Error("{}", error);
        return false;
    }
    Log::Debug("assets: {}", Assets::Root());
    if (!Settings::Load(Assets::Path("settings.json"), &error)) {
        Log::Error("settings: {}", error);
        return false;
    }
    // Only a level of the levels folder: not a path out of it, not the main scene or a screen.
    if (!cl.level.empty() && !LevelRun::HasLevelFile(cl.level)) {
        const std::string file = Assets::Path("levels/" + cl.level + ".json");
        const bool named = cl.level.find('/') == std::string::npos && Assets::Inside(cl.level);
        const std::string why = named ? Files::NotARegularFile(file, true) : "not a level name (no / or .. steps)";
        Log::Error("--level {}: {}", cl.level, why.empty() ? "no level file " + file : why);
        return false;
    }
    return true;
}
} // namespace

void GameApp::RegisterComponents() {
    ComponentRegistry::Register<SandboxController>("SandboxController");
    ComponentRegistry::Register<GameFlow>("GameFlow");
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterFluidComponents();
    RegisterDrawingComponents();
    RegisterLevelComponents();
    RegisterBehaviourComponents();
    RegisterRenderingComponents();
    RegisterArtComponents();
    RegisterPublisherComponents();
    RegisterUiComponents();
    RegisterScreenComponents();
}

namespace {
// The contact sheet: one row per list, in list order; the legend goes to the terminal.
int WriteSkinPreviews(const std::string& path) {
    SkinsManager& skins = SkinsManager::Instance();
    if (skins.coinsSkins.empty()) return 1;  // the catalogue logged why
    std::vector<std::vector<const Skin*>> rows;
    // Only pointers to the manager's lists are kept, so nothing is copied; the order here is the
    // order of the rows on the sheet.
    const std::pair<const char*, const std::vector<std::shared_ptr<Skin>>*> lists[] = {
        {"coins", &skins.coinsSkins}, {"chest", &skins.chestSkins}, {"advert", &skins.rewardedSkins}, {"daily", &skins.dailySkins}};
    // Runs on across the rows: with 3 coin skins numbered 0 to 2, the first chest skin is 3.
    int number = 0;
    for (auto [name, list] : lists) {
        // Added before the legend is printed, so rows.size() is already this row's number counted
        // from 1. An empty list still gets its row.
        rows.emplace_back();
        std::printf("row %zu, %s skins:", rows.size(), name);
        for (const auto& skin : *list) {
            // The raw pointers borrow from the manager's shared ones, so the lists must not change
            // before the sheet is written.
            rows.back().push_back(skin.get());
            std::printf(" %d %s;", number++, skin->name.c_str());
        }
        std::printf("\n");
    }
    return SkinPreviewSheet::Write(path, rows) ? 0 : 1;
}
} // namespace

void GameApp::InstallEngine() {
    GameSetup::Apply();
    GameContext::Install();
    SceneManager::Install();
    SceneWorld::Install();
    Physics2D::Install();
    Tween::Init();
    Tween::Install();
    Graphics::Install();
    Graphics::fallbackClearColor = kBackground;
    EventSystem::Install();
    UiRenderer::Install();
    RegisterComponents();
    // Aloud in a window; headless runs record what would play (and write it to SDL's disk driver when
    // that is chosen). A bad sound table is logged here; Run refuses to start with it.
    AudioOptions audio;
    audio.realtime = !App::Instance().options().headless;
    SoundEvents::Instance().Install(SoundTable::DefaultPath(), audio, nullptr);
    SceneManager::RegisterBuilder("ScreenGallery", ScreenGallery::Build);
}

int GameApp::Run(const CommandLine& cl) {
    if (cl.tool == "progress") {
        std::vector<char*> args;
        for (const std::string& a : cl.toolArgs) args.push_back(const_cast<char*>(a.c_str()));
        return RunProgressTool((int)args.size(), args.data());
    }
    Log::SetDebug(cl.debugLog);
    if (cl.tool == "validate-levels") return LevelValidation::Run(cl.toolArgs);
    if (cl.tool == "format-levels") return FormatLevels::Run(cl.toolArgs);
    if (cl.screen == "list") {
        for (const std::string& name : ScreenGallery::Names()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (!cl.screen.empty()) {
        const auto& names = ScreenGallery::Names();
        if (std::find(names.begin(), names.end(), cl.screen) == names.end()) {
            std::fprintf(stderr, "pourline: --screen %s: no such screen (--screen list names them)\n", cl.screen.c_str());
            return 2;
        }
        ScreenGallery::screen = cl.screen;
    }
    const struct ScratchRemover {
        ~ScratchRemover() { DataFolder::RemoveScratch(); }
    } scratchRemover;
    if (!PrepareFolders(cl)) return 1;
    const bool previews = !cl.skinPreviews.empty();
    AppOptions options;
    const bool script = !cl.script.empty();
    options.headless = cl.headless || previews || script;
    options.frames = cl.frames;
    options.seed = cl.seed;
    options.width = cl.width;
    options.height = cl.height;
    // The editor's columns sit beside the phone's screen.
    if (cl.edit && !script) options.width = std::max(cl.width, 1000);
    options.offscreenRender = (cl.headless && !cl.screenshot.empty()) || previews;
    // The run starts from what a fresh process has, whatever ran before it in this one.
    GameContext::Install();
    EngineContext::Reset();
    App& app = App::Instance();
    const bool started = app.Init(options);
    OpenLog(app, started);
    if (!started || !LoadAssets(cl)) return 1;
    if (const nlohmann::json* unlocked = Settings::Find("game/UnlockedBuild"); unlocked && unlocked->is_boolean())
        Game::UnlockedBuild = unlocked->get<bool>();

    if (previews) {
        InstallEngine();
        const int code = WriteSkinPreviews(cl.skinPreviews);
        EngineContext::Reset();
        Log::CloseFile();
        return code;
    }
    if (script) {
        InstallEngine();
        Log::SetQuiet(true);
        const int code = EditorScript::Run(cl.editLevel, cl.script);
        EngineContext::Reset();
        Log::CloseFile();
        return code;
    }
    if (cl.declineRewarded) OrvexApp::SetRewardedGranted(false);
    // A play-through meets the adverts as a player does: cards that close only after their wait.
    if (cl.playThrough) OrvexApp::SetAdvertsOnScreen(true);
    if (cl.headless && !cl.level.empty() && !cl.sandbox) {
        const int code = PlayOneLevel(cl);
        Log::CloseFile();
        return code;
    }
    // A play-through is a new player's: it must neither start from someone's progress nor change it.
    if (cl.playThrough && Files::Exists(UserProgress::FilePath())) {
        std::fprintf(stderr, "pourline: --play-through starts a new player, and %s already holds progress: give an empty --data-dir\n",
                     UserProgress::FilePath().c_str());
        return 2;
    }
    if (cl.edit) {
        EditorDocument document;
        std::string error;
        if (!document.Open(cl.editLevel, error)) {
            std::fprintf(stderr, "pourline --edit: %s\n", error.c_str());
            return 1;
        }
        const bool isNew = document.Pieces().empty();
        // The daily reward's pop-up would cover the level being edited.
        DailySkins::SetLastDayRewardTimestamp(DailySkinClock::NowTicks());
        LevelEditor::Start(std::move(document), isNew ? "a new level: pick a piece on the left, click on the level" : "");
    }
    InstallEngine();
    if (!SoundEvents::Instance().installed()) return 1;  // the sound table's error is logged
    OrvexApp::init();
    SandboxController::startSkin = cl.skin;
    // The progress file is read before anything asks for it, so a damaged one is reported at start.
    UserProgress::Instance();
    LevelManager::Instance().SetAvailability(LevelRun::HasLevelFile);
    if (!cl.edit) Game::StartLevel = cl.level;
    Game::EditorMode = cl.editor;
    SceneManager::RegisterBuilder("UiGallery", UiGallery::Build);
    SceneManager::RegisterBuilder("Backdrop", BuildBackdrop);
    const bool window = app.window() && !cl.headless;
    std::unique_ptr<PlayThrough> playThrough;
    if (cl.playThrough) {
        playThrough = std::make_unique<PlayThrough>();
        app.SetInputSource(playThrough.get());
    }
    SceneManager::LoadSceneAsync(cl.uiGallery ? "UiGallery"
                                 : cl.sandbox ? (cl.gpu ? "SandboxGPU" : "Sandbox")
                                 : !cl.screen.empty() ? "ScreenGallery"
                                 : window || cl.loading || cl.playThrough ? "Loading"
                                                        : "MasterScene");
    if (cl.uiGallery) SceneManager::LoadSceneAsync("Backdrop", LoadSceneMode::Additive);
    if (cl.headless && !cl.edit) {
        // Nobody presses in a headless run: play begins on the level's first frame, as in level runs.
        app.AddHook(FramePhase::Cleanup, [] {
            if (Game::Instance) Game::Instance->BeginPlay();
        });
    }
    if (app.window() && !cl.headless) {
        app.AddHook(FramePhase::Input, [] {
            if (Input::GetKeyDown(KeyCode::F12))
                Screenshot::Request(g_playerFolder + "screenshot-" + std::to_string(Time::frameCount) + ".png");
        });
    }

    int code = app.Run();
    if (playThrough) {
        app.SetInputSource(nullptr);
        std::fputs(playThrough->Summary().c_str(), stdout);
        if (!playThrough->succeeded()) code = 1;
    }
    if (cl.edit) LevelEditor::KeepUnsaved(g_playerFolder);
    if (window) {
        // Closing the window keeps what was won in it: coins still flying to the counter land, and the
        // progress is written before anything goes.
        if (TopCoins::Instance) TopCoins::Instance->FinishFlyIns();
        UserProgress::Instance().SaveToDisk();
    }
    // Tests, level checks and scripts run headless: a scene, art or setting that failed to load must fail
    // the run rather than pass with a picture of a broken level. A window keeps playing instead. The
    // picture is taken before the engine shuts down and written only if the shutdown, too, went cleanly.
    const bool failed = cl.headless && Log::ErrorCount() > 0;
    Screenshot::Frame picture;
    if (!cl.screenshot.empty() && !failed) picture = Screenshot::Capture(cl.screenshot);
    EngineContext::Reset();
    if (cl.headless && Log::ErrorCount() > 0) {
        Log::Error("the headless run met {} error(s), see above{}", Log::ErrorCount(),
                   cl.screenshot.empty() ? "" : "; no screenshot written");
        code = 1;
    } else if (!cl.screenshot.empty() && (picture.empty() || !Screenshot::Save(cl.screenshot, picture))) {
        code = 1;
    }
    Log::CloseFile();
    return code;
}

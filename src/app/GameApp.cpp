#include "app/GameApp.h"
#include "app/CommandLine.h"
#include "app/SandboxController.h"
#include "app/ScreenGallery.h"
#include "common/GameSetup.h"
#include "platform/scene/ComponentRegistry.h"
#include "rendering/LevelArtComponents.h"
#include "rendering/RenderingComponents.h"
#include "screens/ScreenComponents.h"
#include <algorithm>
#include <cstdio>
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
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

namespace {
// The game's background colour, a warm paper white.
constexpr ColorF kBackground{0.96f, 0.94f, 0.89f, 1.0f};
// Half the height of the world the camera shows: the screen is about 320 x 568 world units.
constexpr float kWorldHalfHeight = 284.0f;

void BuildMasterScene(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = kWorldHalfHeight;
    camera->backgroundColor = kBackground;
}

bool PrepareFolders(const CommandLine& cl) {
    if (!cl.dataDir.empty() && !DataFolder::SetPath(cl.dataDir)) {
        Log::Error("cannot use the data folder {}", cl.dataDir);
        return false;
    }
    Log::OpenFile(DataFolder::Path() + "pourline.log");
    std::string error;
    if (!Assets::Locate(cl.assetsDir, &error)) {
        Log::Error("{}", error);
        return false;
    }
    if (!Settings::Load(Assets::Path("settings.json"), &error)) {
        Log::Error("settings: {}", error);
        return false;
    }
    return true;
}
} // namespace

void GameApp::RegisterComponents() {
    ComponentRegistry::Register<SandboxController>("SandboxController");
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
    const std::pair<const char*, const std::vector<std::shared_ptr<Skin>>*> lists[] = {
        {"coins", &skins.coinsSkins}, {"chest", &skins.chestSkins}, {"advert", &skins.rewardedSkins}, {"daily", &skins.dailySkins}};
    int number = 0;
    for (auto [name, list] : lists) {
        rows.emplace_back();
        std::printf("row %zu, %s skins:", rows.size(), name);
        for (const auto& skin : *list) {
            rows.back().push_back(skin.get());
            std::printf(" %d %s;", number++, skin->name.c_str());
        }
        std::printf("\n");
    }
    return SkinPreviewSheet::Write(path, rows) ? 0 : 1;
}

// The sandbox's skin numbers run over every list; a number past the end is a mistake worth saying.
bool CheckSandboxSkin(const CommandLine& cl) {
    int count = (int)SkinsManager::Instance().AllSkins().size();
    if (cl.skin < count) return true;
    std::fprintf(stderr, "pourline: --skin %d: there are %d skins (0 to %d)\n", cl.skin, count, count - 1);
    return false;
}
} // namespace

void GameApp::InstallEngine() {
    GameSetup::Apply();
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
    SceneManager::RegisterBuilder("MasterScene", BuildMasterScene);
    SceneManager::RegisterBuilder("ScreenGallery", ScreenGallery::Build);
}

void GameApp::ShutdownEngine() {
    SceneManager::Reset();
    Physics2D::Reset();
    UiRenderer::Shutdown();
    Graphics::Shutdown();
}

int GameApp::Run(const CommandLine& cl) {
    if (cl.tool == "progress") {
        std::vector<char*> args;
        for (const std::string& a : cl.toolArgs) args.push_back(const_cast<char*>(a.c_str()));
        return RunProgressTool((int)args.size(), args.data());
    }
    Log::SetDebug(cl.debugLog);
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
    if (!PrepareFolders(cl)) return 1;

    const bool previews = !cl.skinPreviews.empty();
    AppOptions options;
    options.headless = cl.headless || previews;
    options.frames = cl.frames;
    options.seed = cl.seed;
    options.width = cl.width;
    options.height = cl.height;
    options.offscreenRender = (cl.headless && !cl.screenshot.empty()) || previews;
    App& app = App::Instance();
    if (!app.Init(options)) return 1;

    InstallEngine();
    if (previews || (cl.sandbox && !CheckSandboxSkin(cl))) {
        int code = previews ? WriteSkinPreviews(cl.skinPreviews) : 1;
        ShutdownEngine();
        Log::CloseFile();
        return code;
    }
    if (cl.declineRewarded) OrvexApp::SetRewardedGranted(false);
    OrvexApp::init();
    SandboxController::startSkin = cl.skin;
    SceneManager::LoadSceneAsync(cl.sandbox ? (cl.gpu ? "SandboxGPU" : "Sandbox") : !cl.screen.empty() ? "ScreenGallery" : "MasterScene");
    if (app.window() && !cl.headless) {
        app.AddHook(FramePhase::Input, [] {
            if (Input::GetKeyDown(Key::F12))
                Screenshot::Request(DataFolder::Path() + "screenshot-" + std::to_string(Time::frameCount) + ".png");
        });
    }

    int code = app.Run();
    // Tests, level checks and scripts run headless: a scene, art or setting that failed to load must fail
    // the run rather than pass with a picture of a broken level. A window keeps playing instead.
    if (cl.headless && Log::ErrorCount() > 0) {
        Log::Error("the headless run met {} error(s), see above{}", Log::ErrorCount(),
                   cl.screenshot.empty() ? "" : "; no screenshot written");
        code = 1;
    } else if (!cl.screenshot.empty() && !Screenshot::Write(cl.screenshot)) code = 1;
    ShutdownEngine();
    Log::CloseFile();
    return code;
}

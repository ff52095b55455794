#include "app/GameApp.h"
#include "app/CommandLine.h"
#include "app/SandboxController.h"
#include "platform/scene/ComponentRegistry.h"
#include "rendering/LevelArtComponents.h"
#include "rendering/RenderingComponents.h"
#include <SDL.h>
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

void RegisterComponents() {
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
}

bool PrepareFolders(const CommandLine& cl) {
    if (!cl.dataDir.empty() && !DataFolder::SetPath(cl.dataDir)) {
        Log::Error("cannot use the data folder {}", cl.dataDir);
        return false;
    }
    Log::OpenFile(DataFolder::Path() + "pourline.log");
    std::string error;
    if (!Settings::Load(Assets::Path("settings.json"), &error)) {
        Log::Error("settings: {}", error);
        return false;
    }
    return true;
}
} // namespace

void GameApp::InstallEngine() {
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
    if (!PrepareFolders(cl)) return 1;

    AppOptions options;
    options.headless = cl.headless;
    options.frames = cl.frames;
    options.seed = cl.seed;
    options.offscreenRender = cl.headless && !cl.screenshot.empty();
    App& app = App::Instance();
    if (!app.Init(options)) return 1;

    InstallEngine();
    if (cl.declineRewarded) OrvexApp::SetRewardedGranted(false);
    OrvexApp::init();
    SandboxController::startSkin = cl.skin;
    SceneManager::LoadSceneAsync(cl.sandbox ? "Sandbox" : "MasterScene");
    if (app.window() && !cl.headless) {
        app.AddHook(FramePhase::Input, [] {
            if (Input::GetKeyDown(SDLK_F12))
                Screenshot::Request(DataFolder::Path() + "screenshot-" + std::to_string(Time::frameCount) + ".png");
        });
    }

    int code = app.Run();
    if (!cl.screenshot.empty() && !Screenshot::Write(cl.screenshot)) code = 1;
    ShutdownEngine();
    Log::CloseFile();
    return code;
}

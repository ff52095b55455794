#include "app/GameApp.h"
#include <epoxy/gl.h>
#include "app/CommandLine.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Settings.h"
#include "platform/tween/Tween.h"
#include "progression/ProgressTool.h"
#include "publisher/OrvexApp.h"

namespace {
// The game's background colour, a warm paper white.
constexpr float kBackground[4] = {0.96f, 0.94f, 0.89f, 1.0f};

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

    SceneManager::Install();
    SceneWorld::Install();
    Tween::Init();
    Tween::Install();
    if (cl.declineRewarded) OrvexApp::SetRewardedGranted(false);
    OrvexApp::init();
    SceneManager::RegisterBuilder("MasterScene", [](Scene&) {});
    SceneManager::LoadSceneAsync("MasterScene");

    if (app.window()) {
        app.AddHook(FramePhase::Render, [] {
            glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        });
    }
    int code = app.Run();
    SceneManager::Reset();
    Log::CloseFile();
    return code;
}

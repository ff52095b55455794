#pragma once
// Starts the game's engine headless on an offscreen GL context (llvmpipe here) with the shipped settings, and
// stops it again, so each GL benchmark begins from the same clean state.

#include <string>
#include "app/GameApp.h"
#include "platform/engine/EngineContext.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"

/// False where no GL context can be made or the settings do not load; the benchmark then skips.
inline bool StartOffscreenGame() {
    App& app = App::Instance();
    EngineContext::Reset();
    Log::SetQuiet(true);
    std::string error;
    if (!Settings::Load(Assets::Path("settings.json"), &error)) return false;
    AppOptions o;
    o.headless = true;
    o.offscreenRender = true;
    if (!app.Init(o) || !Graphics::available()) return false;
    GameApp::InstallEngine();
    return true;
}

inline void StopOffscreenGame() {
    EngineContext::Reset();
    Log::SetQuiet(false);
}

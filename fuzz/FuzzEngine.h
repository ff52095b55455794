/*
 * Lets one process run many inputs through the game without one affecting the next. InitOnce comes
 * first and prepares what outlives an input, such as component registration, the data folder and
 * the skin lists. Each input is then bracketed by Start and Stop, with Frames advancing the engine
 * in between. Start repeats the resets made by Stop, so an input that ended early leaves nothing
 * in those systems for its successor.
 */
#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>
#include "app/GameApp.h"
#include "common/GameSetup.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/DataFolder.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"

/// What the screen and animation targets share: the game's components, a scratch data folder, the kit and
/// a catalogue of plain skins, and a headless engine with no renderer that each input gets fresh.
namespace FuzzEngine {
inline std::filesystem::path Scratch() {
    // The process id keeps fuzzers running side by side out of each other's files.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pourline-fuzz-" + std::to_string(::getpid()));
    return dir;
}

inline void InitOnce() {
    GameSetup::Apply();
    GameApp::RegisterComponents();
    Log::SetQuiet(true);
    std::filesystem::create_directories(Scratch());
    // Set before progress and skins are started, so that their files belong to the scratch folder.
    DataFolder::SetPath(Scratch().string());
    UserProgress::ResetInstance();
    OrvexApp::init();
    SkinsManager::ResetInstance();
    SkinFile::Lists lists;
    auto fill = [](std::vector<std::shared_ptr<Skin>>& list, int n) {
        for (int i = 0; i < n; ++i) list.push_back(std::make_shared<Skin>());
    };
    fill(lists.coinsSkins, 12);
    fill(lists.chestSkins, 9);
    fill(lists.rewardedSkins, 11);
    fill(lists.dailySkins, 7);
    SkinsManager::Instance().SetLists(std::move(lists));
    SkinsManager::Instance().OnStart(OrvexApp::GameConfig().RewardedSkinCounts(), true, false);
}

inline void Start() {
    App::Instance().Reset();
    SceneManager::Reset();
    SceneWorld::Reset();
    RoutineScheduler::Clear();
    Tween::Clear();
    EventSystem::Reset();
    Time::Reset();
    Input::Reset();
    // Installs follow all the resets, since a later reset could undo them.
    SceneManager::Install();
    SceneWorld::Install();
    Tween::Install();
    EventSystem::Install();
}

inline void Frames(int n) {
    // A fixed step makes a replay independent of machine speed.
    for (int i = 0; i < n; ++i) App::Instance().RunFrame(App::kFixedFrameTime);
}

inline void Stop() {
    SceneManager::Reset();
    RoutineScheduler::Clear();
    Tween::Clear();
    EventSystem::Reset();
    SceneWorld::Reset();
    App::Instance().Reset();
}
} // namespace FuzzEngine

/*
 * Turns scene load and unload requests into changes to one list of live scenes. Requests only
 * queue until ProcessPending takes the batch, builds each scene through Build and frees old ones
 * through UnloadNow. A scene joins the list after it has built successfully, and its objects are
 * activated only then. The active scene is a raw pointer into that list, so UnloadNow clears it
 * and GetActiveScene picks a replacement on demand.
 */
#include "platform/scene/SceneManager.h"
#include <algorithm>
#include <map>
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace {
// The mode is read only for loads; an unload fills it with Additive as a placeholder.
struct Pending {
    bool load;
    std::string name;
    LoadSceneMode mode;
    AsyncOperation op;
};
std::vector<std::unique_ptr<Scene>> g_scenes;
std::vector<Pending> g_pending;
std::map<std::string, SceneManager::Builder> g_builders;
std::vector<std::string> g_folders;
Scene* g_active = nullptr;
} // namespace

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { g_builders[name] = std::move(builder); }

void SceneManager::SetSearchFolders(std::vector<std::string> folders) { g_folders = std::move(folders); }

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    g_pending.push_back({true, name, mode, AsyncOperation()});
    return g_pending.back().op;
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    g_pending.push_back({false, name, LoadSceneMode::Additive, AsyncOperation()});
    return g_pending.back().op;
}

// A registered builder wins over a file of the same name. The error pointer must not be null,
// since the failure paths write through it unchecked.
bool SceneManager::Build(Scene& scene, std::string* error) {
    if (auto it = g_builders.find(scene.name()); it != g_builders.end()) {
        it->second(scene);
        return true;
    }
    // A scene is named, not pathed: "../../outside/evil" must not reach a file beyond the scene folders.
    if (scene.name().find('/') != std::string::npos || !Assets::Inside(scene.name())) {
        *error = "\"" + scene.name() + "\" is not a scene name (a name without / or .. steps)";
        return false;
    }
    for (const std::string& folder : g_folders) {
        std::string path = folder + "/" + scene.name() + ".json";
        // The first folder holding the file decides: with folders A and B both containing it, a
        // parse failure in A is reported and B is not tried.
        if (Files::Exists(path)) return SceneLoader::LoadFile(path, scene, error);
    }
    *error = "no scene named \"" + scene.name() + "\" (no builder and no .json file in the scene folders)";
    return false;
}

void SceneManager::UnloadNow(Scene* scene) {
    // The roots come back as a separate vector, so releasing objects from the scene does not
    // disturb this loop.
    for (GameObject* root : scene->GetRootGameObjects()) SceneWorld::DestroyNow(root);
    if (g_active == scene) g_active = nullptr;
    std::erase_if(g_scenes, [&](auto& s) { return s.get() == scene; });
}

void SceneManager::ProcessPending() {
    std::vector<Pending> batch;
    // Taking the queue first means a request made by a callback during this pass waits for the
    // next call.
    batch.swap(g_pending);
    for (Pending& p : batch) {
        if (!p.load) {
            Scene* s = GetSceneByName(p.name);
            if (!s) {
                p.op.Complete("no loaded scene named \"" + p.name + "\"");
                Log::Error("cannot unload {}: not loaded", p.name);
                continue;
            }
            UnloadNow(s);
            p.op.Complete();
            continue;
        }
        auto scene = std::make_unique<Scene>(p.name);
        std::string error;
        // Building comes before the Single unload below, so a failed load leaves the current
        // scenes in place.
        if (!Build(*scene, &error)) {
            Log::Error("cannot load scene {}: {}", p.name, error);
            p.op.Complete(error);
            continue;
        }
        if (p.mode == LoadSceneMode::Single)
            while (!g_scenes.empty()) UnloadNow(g_scenes.back().get());
        Scene* s = scene.get();
        g_scenes.push_back(std::move(scene));
        // Set before Activate, so Awake code that asks for the active scene finds one. An additive
        // load keeps the existing active scene.
        if (!g_active) g_active = s;
        s->Activate();
        p.op.Complete();
    }
}

int SceneManager::sceneCount() { return (int)g_scenes.size(); }

// An index out of range, negative included, throws std::out_of_range.
Scene* SceneManager::GetSceneAt(int index) { return g_scenes.at(index).get(); }

// Names need not be unique; the earliest match in the list wins, also for unloads.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : g_scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() {
    if (!g_active && !g_scenes.empty()) g_active = g_scenes.front().get();
    if (!g_active) g_active = CreateScene("Untitled");
    return g_active;
}

void SceneManager::SetActiveScene(Scene* scene) { g_active = scene; }

Scene* SceneManager::CreateScene(const std::string& name) {
    g_scenes.push_back(std::make_unique<Scene>(name));
    Scene* s = g_scenes.back().get();
    s->Activate();
    return s;
}

// Builders and search folders stay registered.
void SceneManager::Reset() {
    g_pending.clear();
    while (!g_scenes.empty()) UnloadNow(g_scenes.back().get());
    g_active = nullptr;
}

void SceneManager::Install() { App::Instance().AddHook(FramePhase::SceneLoads, ProcessPending); }

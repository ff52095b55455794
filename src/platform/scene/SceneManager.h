#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/runtime/AsyncOperation.h"

class Scene;

enum class LoadSceneMode { Single, Additive };

/// Loads and unloads scenes. Both complete on a later frame (the SceneLoads phase) and can be awaited.
/// A scene comes from a builder registered in code, else from "<name>.json" in the scene folders.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterBuilder(const std::string& name, Builder builder);
    /// Folders searched for "<name>.json", in order; none until the game sets them.
    static void SetSearchFolders(std::vector<std::string> folders);

    static AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation UnloadSceneAsync(const std::string& name);
    /// Completes every queued load and unload, in the order they were asked for.
    static void ProcessPending();

    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    /// The scene new objects go to: the one set, else the first loaded; an empty one is made when none is.
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    /// A loaded, empty scene made at once (tests, code-built scenes).
    static Scene* CreateScene(const std::string& name);
    /// Unloads everything now (tests, shutdown).
    static void Reset();
    /// Installs ProcessPending into the app's frame.
    static void Install();

private:
    static bool Build(Scene& scene, std::string* error);
    static void UnloadNow(Scene* scene);
};

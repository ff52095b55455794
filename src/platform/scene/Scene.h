#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

/// A set of objects loaded together. Owns its objects; roots keep their load order.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    /// True once the load completed; objects of a scene still being built get no callbacks.
    bool isLoaded() const { return _loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    /// A new root object; while the scene is being built its callbacks wait for the load to complete.
    GameObject* CreateObject(const std::string& name);
    /// In creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class SceneWorld;
    friend class SceneLoader;
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    /// Marks the scene loaded and runs Awake / OnEnable on its active objects.
    void Activate();

    /// Closes the gaps Release leaves, keeping the order.
    void Compact() const;

    std::string _name;
    bool _loaded = false;
    // Released objects leave an empty slot until the next Compact, so that tearing down a scene of a
    // million objects costs a million steps, not a million squared. Invariant: a held object's
    // _sceneSlot is its index here.
    mutable std::vector<std::unique_ptr<GameObject>> _objects;
    mutable size_t _holes = 0;
};

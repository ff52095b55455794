#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Scene;

/// A scene object: a name, a layer, an active flag, a transform and components.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return _destroyPending; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        return out;
    }
    /// Depth first, this object included; inactive objects only when asked.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachInTree(includeInactive, [&](const GameObject& o) {
            auto found = o.GetComponents<T>();
            out.insert(out.end(), found.begin(), found.end());
        });
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// A new object in the given scene (the active scene when null), at the root.
    static GameObject* Create(const std::string& name, Scene* scene = nullptr);
    /// An object outside every scene: a template for Instantiate. No callbacks run on it.
    static std::unique_ptr<GameObject> CreateTemplate(const std::string& name);
    /// A deep copy (children and components) under `parent`, or at the root of the active scene.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Deferred to the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    /// Called for every object just before it is deleted.
    static void AddDestroyListener(std::function<void(GameObject*)> listener);

    /// Every component of type T in the loaded scenes, in scene and hierarchy order.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachLoadedObject(includeInactive, [&](const GameObject& o) {
            auto found = o.GetComponents<T>();
            out.insert(out.end(), found.begin(), found.end());
        });
        return out;
    }
    static void ForEachLoadedObject(bool includeInactive, const std::function<void(const GameObject&)>& fn);
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    /// The first active object with this name in the loaded scenes.
    static GameObject* Find(const std::string& name);

    void ForEachInTree(bool includeInactive, const std::function<void(const GameObject&)>& fn) const;

private:
    friend class Scene;
    friend class SceneLoader;
    friend class SceneWorld;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string n);

    bool CanRun() const;
    void OnParentChanged(bool wasActiveInHierarchy);
    void PropagateActivation(bool active);

    Transform _transform{this};
    Scene* _scene = nullptr;
    size_t _sceneSlot = 0;  // index in the scene's object list
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _building = false;  // being copied or loaded: no callbacks yet
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }

template <class T>
void Remap(T*& ref, const CloneMap& map) {
    if (!ref) return;
    GameObject* owner;
    if constexpr (std::is_same_v<T, GameObject>) owner = ref;
    else if constexpr (std::is_same_v<T, Transform>) owner = ref->gameObject();
    else owner = ref->gameObject();
    auto it = map.find(owner);
    if (it == map.end()) return;
    if constexpr (std::is_same_v<T, GameObject>) ref = it->second;
    else if constexpr (std::is_same_v<T, Transform>) ref = it->second->transform();
    else {
        // The copy holds the same components in the same order.
        const auto& from = owner->components();
        const auto& to = it->second->components();
        for (size_t i = 0; i < from.size() && i < to.size(); ++i)
            if (from[i].get() == ref) ref = static_cast<T*>(to[i].get());
    }
}

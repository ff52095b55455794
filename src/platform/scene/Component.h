#pragma once
#include <memory>
#include <unordered_map>
#include "platform/runtime/RoutineScheduler.h"

class GameObject;
class Transform;
class FieldReader;

using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

/// A behaviour attached to a GameObject. The engine calls the callbacks; game code overrides them.
/// "When created" is Awake, "when first enabled" is Start or the first OnEnable.
class Component {
public:
    Component() = default;
    /// Copies (Instantiate) take the subclass's fields and the enabled flag, never the engine's state.
    Component(const Component& o) : _enabled(o._enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    template <class T> T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}

    /// Lower runs earlier in Update and LateUpdate; equal orders run in creation order.
    virtual int ExecutionOrder() const { return 0; }
    /// Scene files set a component's fields by the names the game's design gives them.
    virtual void ReadFields(FieldReader&) {}
    /// After Instantiate: point references into the template at the matching copies.
    virtual void RemapReferences(const CloneMap&) {}
    virtual std::unique_ptr<Component> Clone() const = 0;

    /// Runs the routine to its first wait; it ends when this component's object is destroyed or deactivated.
    RoutineScheduler::Id StartRoutine(Routine routine);
    void StopRoutine(RoutineScheduler::Id id) { RoutineScheduler::Stop(id); }
    void StopAllRoutines() { RoutineScheduler::StopAll(this); }

private:
    friend class GameObject;
    friend class SceneWorld;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _destroyed = false;
    uint64_t _sequence = 0;
};

/// Base for concrete components: gives them Clone() through their copy constructor. `Base` is Component
/// or an abstract component class in between.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

/// Points a copied reference at the copy of the object it referred to, when that object was copied too.
template <class T>
void Remap(T*& ref, const CloneMap& map);

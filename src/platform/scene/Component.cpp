/*
 * Ties a component to its object's activity and to the routine scheduler, passing its own address
 * as the owner of the routines it starts.
 */
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneWorld.h"

Component::~Component() { RoutineScheduler::StopAll(this); }

Transform* Component::transform() const { return _gameObject->transform(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _gameObject && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // While callbacks cannot run only the flag changes; a later activation reads it and calls
    // OnEnable then.
    if (!_gameObject || !_gameObject->CanRun() || !_gameObject->activeInHierarchy() || !_awoken) return;
    if (enabled && !_enableCalled) {
        _enableCalled = true;
        OnEnable();
    } else if (!enabled && _enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
}

RoutineScheduler::Id Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(std::move(routine), this); }

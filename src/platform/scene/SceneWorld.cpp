/*
 * Drives component callbacks through the frame and carries out deferred destruction. Register
 * collects new components in a pending list, and Merge folds them into the sorted run list that
 * the update and pause passes walk by index. QueueDestroy only marks and queues; RunCleanup later
 * runs the callbacks and frees the memory. DestroyNow does the same work for one object tree at
 * once. All of this state is shared, so the order of the phases matters.
 */
#include "platform/scene/SceneWorld.h"
#include <algorithm>
#include <unordered_set>
#include "platform/runtime/App.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void SceneWorld::Install() {
    App& app = App::Instance();
    app.AddHook(FramePhase::Update, RunUpdate);
    app.AddHook(FramePhase::LateUpdate, RunLateUpdate);
    app.AddHook(FramePhase::Cleanup, RunCleanup);
    app.AddPauseListener(BroadcastPause);
}

void SceneWorld::Register(Component* c) {
    // The rising number breaks ties between equal execution orders, so those components run in
    // registration order.
    c->_sequence = ++_sequence;
    _pending.push_back(c);
}

void SceneWorld::Unregister(Component* c) {
    auto drop = [&](std::vector<Component*>& v) {
        auto it = std::find(v.begin(), v.end(), c);
        // Nulled rather than erased, so the positions of the other entries hold for a loop in
        // progress; Merge removes the gaps.
        if (it != v.end()) {
            *it = nullptr;
            _needsCompact = true;
        }
    };
    drop(_all);
    drop(_pending);
}

// Nulls must go first because the comparison dereferences both sides. Only the pending part is
// sorted, as the run list is already in order: orders 0 and 100 registered first, then another 0,
// give 0 (old), 0 (new), 100.
void SceneWorld::Merge() {
    if (_needsCompact) {
        std::erase(_all, nullptr);
        std::erase(_pending, nullptr);
        _needsCompact = false;
    }
    if (_pending.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->_sequence < b->_sequence;
    };
    std::sort(_pending.begin(), _pending.end(), before);
    std::vector<Component*> merged;
    merged.reserve(_all.size() + _pending.size());
    std::merge(_all.begin(), _all.end(), _pending.begin(), _pending.end(), std::back_inserter(merged), before);
    _all.swap(merged);
    _pending.clear();
}

// Rejects the nulls Unregister leaves, objects outside a scene and scenes still being built.
static bool Runs(const Component* c) {
    return c && c->isActiveAndEnabled() && c->gameObject()->scene() && c->gameObject()->scene()->isLoaded();
}

void SceneWorld::RunUpdate() {
    Merge();
    // Components created during this loop wait for the next frame; indexes stay valid because deletion
    // only happens in RunCleanup.
    size_t n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _all[i];
        if (Runs(c) && !c->_started) {
            // Set before the call, so Start runs once even if the component is disabled and
            // enabled again inside it.
            c->_started = true;
            c->Start();
        }
    }
    // A second pass, so every Start due this frame precedes the first Update. Runs is asked again
    // because a Start may have disabled something. Components ordered below _holdBelow still get
    // Start, but neither Update nor LateUpdate.
    for (size_t i = 0; i < n; ++i) {
        Component* c = _all[i];
        if (Runs(c) && c->_started && c->ExecutionOrder() >= _holdBelow) c->Update();
    }
}

// No Merge here: components registered during Update wait for the next one.
void SceneWorld::RunLateUpdate() {
    size_t n = _all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _all[i];
        if (Runs(c) && c->_started && c->ExecutionOrder() >= _holdBelow) c->LateUpdate();
    }
}

void SceneWorld::BroadcastPause(bool paused) {
    Merge();
    for (size_t i = 0; i < _all.size(); ++i)
        if (Runs(_all[i])) _all[i]->OnApplicationPause(paused);
}

// Marks the whole subtree at once, so destroyed() is true for the children before cleanup runs,
// though only the top object is queued.
void SceneWorld::MarkPending(GameObject* o) {
    o->_destroyPending = true;
    for (Transform* c : o->transform()->children()) MarkPending(c->gameObject());
}

void SceneWorld::QueueDestroy(GameObject* o) {
    MarkPending(o);
    _destroyObjects.push_back(o);
}

void SceneWorld::QueueDestroy(Component* c) {
    // Queued twice in one frame, it would be read again after the first removal freed it.
    if (std::find(_destroyComponents.begin(), _destroyComponents.end(), c) == _destroyComponents.end())
        _destroyComponents.push_back(c);
}

void SceneWorld::AddDestroyListener(std::function<void(GameObject*)> listener) { _destroyListeners.push_back(std::move(listener)); }

void SceneWorld::NotifyDestroyed(GameObject* o) {
    for (auto& l : _destroyListeners) l(o);
}

// Runs children first and frees nothing, so callbacks across the tree can still reach each other's
// objects. OnDisable pairs with an earlier enable and OnDestroy with an earlier Awake; a component
// that had neither gets neither.
void SceneWorld::DisableAndDestroyCallbacks(GameObject* o) {
    for (Transform* child : o->transform()->children()) DisableAndDestroyCallbacks(child->gameObject());
    for (auto& c : o->components()) {
        c->StopAllRoutines();
        if (c->_enableCalled) {
            c->_enableCalled = false;
            c->OnDisable();
        }
        if (c->_awoken && !c->_destroyed) c->OnDestroy();
        c->_destroyed = true;
    }
    NotifyDestroyed(o);
}

void SceneWorld::DeleteTree(Scene* scene, GameObject* o, std::unordered_set<GameObject*>& deleted) {
    // A copy, so changes to the child list while children are freed do not affect the loop.
    std::vector<Transform*> children = o->transform()->children();
    for (Transform* c : children) DeleteTree(scene, c->gameObject(), deleted);
    deleted.insert(o);
    // The object is freed when this pointer goes out of scope, after its children.
    std::unique_ptr<GameObject> owned = scene->Release(o);
}

void SceneWorld::DestroyTree(GameObject* o, std::unordered_set<GameObject*>& deleted) {
    DisableAndDestroyCallbacks(o);
    // Detached before deletion, so a surviving parent does not keep a freed child in its list.
    o->transform()->SetParent(nullptr, true);
    if (Scene* s = o->scene()) DeleteTree(s, o, deleted);
}

void SceneWorld::DestroyNow(GameObject* o) {
    std::unordered_set<GameObject*> deleted;
    DestroyTree(o, deleted);
}

void SceneWorld::RunCleanup() {
    // Components go before objects, since deleting an object would free components still waiting
    // in this queue. The loop repeats because OnDisable or OnDestroy may queue more.
    while (!_destroyComponents.empty()) {
        std::vector<Component*> batch;
        batch.swap(_destroyComponents);
        for (Component* c : batch) {
            if (c->_destroyed) continue;
            c->StopAllRoutines();
            if (c->_enableCalled) {
                c->_enableCalled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            c->_destroyed = true;
            GameObject* o = c->_gameObject;
            // Must precede the erase below, which frees the component; otherwise the run list
            // would hold a dangling pointer.
            Unregister(c);
            auto& list = o->_components;
            list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }));
        }
    }
    // Addresses are only compared, never dereferenced. With parent P and child C both queued, P
    // first frees both and C is then skipped; C first leaves P to go without it.
    std::unordered_set<GameObject*> deleted;
    while (!_destroyObjects.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(_destroyObjects);
        for (GameObject* o : batch) {
            // A child queued on its own may already be gone with its parent.
            if (!deleted.count(o)) DestroyTree(o, deleted);
        }
    }
}

// Drops the lists without running callbacks or deleting anything; the sequence counter keeps its
// value.
void SceneWorld::Reset() {
    _all.clear();
    _pending.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    _destroyListeners.clear();
    _needsCompact = false;
    _holdBelow = kHoldNothing;
}

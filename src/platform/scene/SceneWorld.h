#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

class Component;
class GameObject;
class Scene;

/// Calls the per-frame callbacks of every live component, by execution order then creation order, and
/// carries out deferred destroys at the end of the frame.
class SceneWorld {
public:
    /// Installs Update, LateUpdate and Cleanup into the app's frame and the pause listener.
    static void Install();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunCleanup();
    static void BroadcastPause(bool paused);
    /// Components whose execution order is below `executionOrder` skip Update and LateUpdate until this
    /// is called again (they still start): a game holds its simulation still while its interface goes on.
    /// kHoldNothing lets everything run.
    static void HoldBelow(int executionOrder) { _holdBelow = executionOrder; }
    static int heldBelow() { return _holdBelow; }
    static constexpr int kHoldNothing = INT_MIN;

    static void Register(Component* c);
    static void Unregister(Component* c);
    static void QueueDestroy(GameObject* o);
    static void QueueDestroy(Component* c);
    static void AddDestroyListener(std::function<void(GameObject*)> listener);
    static void NotifyDestroyed(GameObject* o);
    /// Destroys the object now, with its callbacks; only outside the per-frame loops (scene unload).
    static void DestroyNow(GameObject* o);
    static void Reset();

private:
    static void Merge();
    static void MarkPending(GameObject* o);
    static void DisableAndDestroyCallbacks(GameObject* o);
    static void DeleteTree(Scene* scene, GameObject* o, std::unordered_set<GameObject*>& deleted);
    static void DestroyTree(GameObject* o, std::unordered_set<GameObject*>& deleted);
    static inline std::vector<Component*> _all;      // sorted by (ExecutionOrder, sequence)
    static inline std::vector<Component*> _pending;  // created since the last merge
    static inline std::vector<GameObject*> _destroyObjects;
    static inline std::vector<Component*> _destroyComponents;
    static inline std::vector<std::function<void(GameObject*)>> _destroyListeners;
    static inline uint64_t _sequence = 0;
    static inline bool _needsCompact = false;
    static inline int _holdBelow = kHoldNothing;
};

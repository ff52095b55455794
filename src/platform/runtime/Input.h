#pragma once
#include <vector>
#include "platform/runtime/Key.h"
#include "platform/runtime/MathTypes.h"

/// One pointer change; positions are pixels from the lower-left corner of the screen.
struct PointerEvent {
    enum class Kind { Press, Drag, Release };
    Kind kind = Kind::Press;
    Vec2 position;
};

/// A replacement for the device in headless runs: asked once per frame, before anything else runs.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Pushes this frame's events into Input.
    virtual void Poll(int frame) = 0;
};

/// Pointer (mouse or first touch) and key state of the current frame.
class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && _pressedThisFrame; }
    static bool GetMouseButton(int button = 0) { return button == 0 && _down; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && _releasedThisFrame; }
    /// Pixels from the lower-left corner.
    static Vec2 mousePosition() { return _position; }
    static int touchCount() { return _touchCount; }
    /// This frame's pointer events in arrival order.
    static const std::vector<PointerEvent>& events() { return _events; }
    /// Whether the key went down this frame.
    static bool GetKeyDown(Key key);

    // Fed by the frame loop (device or InputSource).
    static void BeginFrame();
    static void Push(const PointerEvent& e);
    static void PushKey(Key key) { _keys.push_back(key); }
    static void SetTouchCount(int n) { _touchCount = n; }
    static void Reset();

private:
    static inline bool _down = false, _pressedThisFrame = false, _releasedThisFrame = false;
    static inline Vec2 _position;
    static inline int _touchCount = 0;
    static inline std::vector<PointerEvent> _events;
    static inline std::vector<Key> _keys;
};

#pragma once
#include <vector>
#include "platform/runtime/KeyCode.h"
#include "platform/runtime/MathTypes.h"

/// One pointer change, as the device reported it.
struct PointerEvent {
    enum class Kind { Press, Drag, Release };
    Kind kind = Kind::Press;
    /// Pixels from the lower-left corner of the screen, where this event happened.
    Vec2 position;
    /// Fingers on the screen when this event happened, a lifting finger still counted (a mouse is always
    /// one finger).
    int touchCount = 1;
};

/// A replacement for the device in headless runs: asked once per frame, before anything else runs.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Pushes this frame's events into Input.
    virtual void Poll(int frame) = 0;
};

/// The current frame's pointer events and key presses. There is deliberately no "pointer position" here:
/// a frame may bring several events, and each consumer takes every one of them with its own position.
class Input {
public:
    /// This frame's pointer events in arrival order.
    static const std::vector<PointerEvent>& events() { return _events; }
    /// Whether the key went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// This frame's key presses in arrival order (typing: a fast typist's letters share a frame).
    static const std::vector<KeyCode>& keys() { return _keys; }
    /// Whether the key went down this frame with Control held (Ctrl+Z).
    static bool GetKeyDownWithControl(KeyCode key);
    /// Takes this frame's pointer events away from everything that runs after (a tool that owns the
    /// pointer, such as the level editor, gives back only those it leaves to others).
    static std::vector<PointerEvent> TakeEvents();
    /// Takes this frame's key presses away from everything that runs after.
    static void TakeKeys();

    // Fed by the frame loop (device or InputSource).
    static void BeginFrame();
    static void Push(const PointerEvent& e) { _events.push_back(e); }
    static void PushKey(KeyCode key, bool control = false) {
        _keys.push_back(key);
        if (control) _controlKeys.push_back(key);
    }
    static void Reset() { BeginFrame(); }

private:
    static inline std::vector<PointerEvent> _events;
    static inline std::vector<KeyCode> _keys;
    static inline std::vector<KeyCode> _controlKeys;
};

#pragma once
#include <functional>
#include "platform/runtime/Input.h"
#include "platform/ui/PointerEventData.h"

class Component;
class GameObject;
class Graphic;
class IPointerHandler;

/// Routes the pointer: a press goes to the top-most raycast-target graphic under it (canvases by sorting
/// order, then later siblings over earlier ones) and to the handler on it or above it; the rest of the
/// gesture (drags, the release) follows the press. A press over no element goes to the world handler
/// instead, with the rest of its gesture. This is the one place the user interface reads Input.
class EventSystem {
public:
    using WorldHandler = std::function<void(const PointerEvent&)>;

    /// Routes every frame's pointer events in the Input phase. Call once after App::Init.
    static void Install();
    /// Routes one event now (the Input-phase hook calls it; tests may too).
    static void Process(const PointerEvent& e);
    /// Where presses over no element go (the game's drawing surface); nullptr drops them.
    static void SetWorldHandler(WorldHandler handler);
    /// The top-most raycast-target graphic under the screen point (pixels), or null.
    static Graphic* Raycast(Vec2 screen);
    /// True while the current gesture belongs to the user interface.
    static bool pointerOnUi();
    /// Pixels a press must move before a drag begins.
    static constexpr float kDragThreshold = 10;
    /// Forgets the gesture in progress and the world handler.
    static void Reset();
};

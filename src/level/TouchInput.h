#pragma once
#include "common/ExecutionOrder.h"
#include "platform/runtime/Input.h"
#include "platform/scene/Component.h"

/// The drawing surface: takes the pointer gestures that start over no interface element, forwards
/// single-finger presses, drags and releases to the drawn-line manager, and a press starts play. With two
/// or more fingers down nothing is forwarded (a pinch must not draw).
class TouchInput : public ComponentOf<TouchInput> {
public:
    /// Whether an event is taken: always in the editor; else when exactly one finger was on the screen
    /// as it happened (a release counts the finger it lifts).
    static bool Accepts(const PointerEvent& e, bool editor);

    void OnEnable() override;
    void OnDisable() override;
    /// One pointer event of the drawing surface.
    void Handle(const PointerEvent& e);

    /// At the event's own screen position (pixels).
    void OnPointerDown(Vec2 pixel);
    void OnDrag(Vec2 pixel);
    void OnPointerUp(Vec2 pixel);
};

#pragma once
#include "common/ExecutionOrder.h"
#include "platform/runtime/Input.h"
#include "platform/scene/Component.h"

/// The drawing surface: takes the pointer gestures that start over no interface element, forwards
/// single-finger presses, drags and releases to the drawn-line manager, and a press starts play. With two
/// or more fingers down nothing is forwarded (a pinch must not draw).
class TouchInput : public ComponentOf<TouchInput> {
public:
    /// Whether an event is taken: always in the editor; else with exactly one touch down, or none left
    /// after a release (the lifted finger is no longer counted).
    static bool Accepts(PointerEvent::Kind kind, int touchCount, bool editor);

    void OnEnable() override;
    void OnDisable() override;
    /// One pointer event of the drawing surface.
    void Handle(const PointerEvent& e);

    void OnPointerDown();
    void OnDrag();
    void OnPointerUp();
};

#pragma once
#include "level/ExecutionOrder.h"
#include "platform/runtime/Input.h"
#include "platform/scene/Component.h"

/// The drawing surface: forwards single-finger presses, drags and releases to the drawn-line manager, and
/// a press starts play. With two or more fingers down nothing is forwarded (a pinch must not draw).
class TouchInput : public ComponentOf<TouchInput> {
public:
    /// Whether an event is taken: always in the editor; else with exactly one touch down, or none left
    /// after a release (the lifted finger is no longer counted).
    static bool Accepts(PointerEvent::Kind kind, int touchCount, bool editor);

    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Emitters - 50; }

    void OnPointerDown();
    void OnDrag();
    void OnPointerUp();
};

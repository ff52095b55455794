#pragma once
#include "platform/runtime/MathTypes.h"

/// What a user-interface element hears about one pointer gesture. Positions are screen pixels from the
/// lower-left corner; times are game seconds (Time::time).
struct PointerEventData {
    Vec2 position;       ///< now
    Vec2 pressPosition;  ///< where the gesture began
    Vec2 delta;          ///< movement since the previous event of this gesture
    float pressTime = 0; ///< when the gesture began
    float time = 0;      ///< now
    bool dragging = false;
};

#pragma once
#include "platform/tween/Ease.h"

/// The game's names for the engine's ease curves; t normally in [0, 1].
namespace Utils {
inline float EaseIn(float t, float rate) { return EaseInPower(t, rate); }
inline float EaseOut(float t, float rate) { return EaseOutPower(t, rate); }
/// Exponential ease-in-out.
inline float EaseInOut(float t) { return EaseInOutExpo(t); }
} // namespace Utils

#pragma once
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Routine.h"

class Image;
class Transform;

/// User-interface helpers: screen rectangles and fades.
namespace Utils {
/// The screen rectangle of a user-interface element with a centred pivot: its rectangle size (pixels)
/// scaled by the transform's world scale, placed around the transform's world position.
Rect GetScreenRect(const Transform& transform, Vec2 rectSize);
/// Fades the image's alpha to `a` over `duration` seconds. Each step runs at the end of a frame, so
/// the first change shows one frame after the start and the last step sets exactly `a`.
Routine FadeTo(Image* image, float a, float duration);
} // namespace Utils

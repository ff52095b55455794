#pragma once
#include "platform/scene/Component.h"

/// Clips what its object's children draw to its rectangle (as a scroll view's viewport does), and keeps
/// the pointer from reaching the parts it hides. Clipping is exact for unrotated elements; a rotated one
/// inside is shown whole while it overlaps the rectangle.
class RectMask : public ComponentOf<RectMask> {};

#pragma once
#include "platform/runtime/MathTypes.h"

class LineRenderer;
class Transform;

namespace Utils {
/// A new object `name` under `parent` drawing one straight, even line from `a` to `b`, given in the parent's
/// local units; for the thin marks pieces draw on themselves (a switch's wires, a drain's grate bars).
LineRenderer* CreateLine(Transform* parent, const char* name, Vec2 a, Vec2 b, float width, ColorF color,
                         int sortingOrder);
} // namespace Utils

#pragma once
#include "platform/runtime/MathTypes.h"

namespace Utils {
/// The x–y rectangle of the box as four debug lines.
void DrawBoundsGizmo(const Bounds& bb, ColorF color);
} // namespace Utils

/*
 * Appends one coloured segment to the shared list of lines.
 */
#include "platform/render/DebugLines.h"

void DebugLines::Add(Vec3 a, Vec3 b, ColorF color) { _lines.push_back({a, b, color}); }

/*
 * Outlines a box with two edges from its min corner and two from its max corner; each pair keeps
 * its own corner's z, so in a deep box the pairs lie at different depths.
 */
#include "common/UtilsGizmo.h"
#include "platform/render/DebugLines.h"

void Utils::DrawBoundsGizmo(const Bounds& bb, ColorF color) {
    const Vec3 min = bb.min(), max = bb.max(), size = bb.size();
    DebugLines::Add(min, min + Vec3{0, size.y, 0}, color);
    DebugLines::Add(min, min + Vec3{size.x, 0, 0}, color);
    DebugLines::Add(max, max - Vec3{0, size.y, 0}, color);
    DebugLines::Add(max, max - Vec3{size.x, 0, 0}, color);
}

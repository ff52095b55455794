/*
 * Adds a staggered block of motionless particles to a FluidGPU, once, in Start. That liquid must
 * have been enabled by then, since its AddParticle drops everything while its array is unsized.
 */
#include "fluid/FluidGPUBlock.h"

#include <algorithm>
#include "fluid/FluidGPU.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void FluidGPUBlock::Start() {
    if (!fluid && _fluidObject) fluid = _fluidObject->GetComponent<FluidGPU>();
    if (!fluid) return;
    const Vec3 corner = transform()->position();
    // By default 100 / 1.5 gives 66 per row; particle 70 lands in row 1, column 4, at 4.5 × 1.5 =
    // 6.75 right and 1.5 up.
    const int perRow = std::max(1, (int)(width / spacing));
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        // Every other row sits half a spacing over, so the block starts close to its resting packing.
        const float x = corner.x + ((float)column + (row % 2 ? 0.5f : 0.0f)) * spacing;
        fluid->AddParticle({x, corner.y + (float)row * spacing}, {0, 0}, 0);
    }
}

void FluidGPUBlock::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.Read("count", count);
    f.Read("width", width);
    f.Read("spacing", spacing);
    if (count < 0) f.Fail("count", "must not be negative");
    if (spacing <= 0) f.Fail("spacing", "must be positive");
}

void FluidGPUBlock::RemapReferences(const CloneMap& map) {
    Remap(fluid, map);
    Remap(_fluidObject, map);
}

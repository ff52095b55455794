// C entry points of the ground field. The field is module state: at most one, built from a picture.

#include "native/GroundFieldApi.h"

#include "native/FluidPlugin.h"

#include <memory>

namespace {

std::unique_ptr<GroundField> s_ground;

} // namespace

GroundField* ActiveGroundField() { return s_ground.get(); }

extern "C" {

void FluidInitGround(int32_t w, int32_t h, const FluidColor* pixels, float fluidR, FluidVec2 worldCollisionOffset,
                     FluidVec2 textureOffset, float world2collisionScale, float padding, float threshold) {
    s_ground.reset();
    if (pixels == nullptr && w > 0 && h > 0) return; // nothing to build from: no field rather than a crash
    s_ground = std::make_unique<GroundField>(
        w, h, pixels, fluidR, GroundField::Placement{worldCollisionOffset, textureOffset, world2collisionScale},
        padding, threshold);
}

void FluidResetGround(void) { s_ground.reset(); }

} // extern "C"

#pragma once
// Axis-aligned bounding box of the shape space, world units.

#include "native/FluidPlugin.h"

struct ShapeSpaceBox {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    static ShapeSpaceBox Around(FluidVec2 p, float reach) {
        return {p.x - reach, p.y - reach, p.x + reach, p.y + reach};
    }

    // Closed intervals: boxes that only touch overlap.
    bool Overlaps(const ShapeSpaceBox& o) const {
        return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
    }

    void Grow(float by) {
        left -= by;
        bottom -= by;
        right += by;
        top += by;
    }

    void Include(FluidVec2 p) {
        if (p.x < left) left = p.x;
        if (p.x > right) right = p.x;
        if (p.y < bottom) bottom = p.y;
        if (p.y > top) top = p.y;
    }
};

#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"

/// Ear-clipping triangulation of one simple polygon outline.
class Triangulator {
public:
    /// `polygon` is a closed outline (the last point joins the first; a repeated closing point is fine) in either
    /// winding. On success `triangles` holds index triples into `polygon`, every triangle wound clockwise with the
    /// y axis up (the game's mesh winding), and the triangles tile the polygon exactly. Repeated consecutive points
    /// and vertices lying on a straight edge produce no triangle of their own.
    /// Returns false with `triangles` empty when the outline has fewer than 3 distinct points, no area, or
    /// crosses itself so that no ear can be cut.
    static bool Triangulate(const std::vector<Vec2>& polygon, std::vector<int>& triangles);
};

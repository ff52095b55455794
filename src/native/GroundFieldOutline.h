#pragma once
// Outlines of the solid area of the ground picture, in texture pixels: the marching-squares perimeter
// walk over the solid mask, the rules that drop noise, and the smoothing and padding of what is kept.

#include "native/FluidPlugin.h"

#include <cstdint>
#include <vector>

class GroundFieldOutline {
public:
    using Contour = std::vector<FluidVec2>;

    // A walk shorter than this many points is noise (specks, dithering) and is dropped at once.
    static constexpr size_t MinContourPoints = 100;
    // A contour whose cells later walks re-traced more often than this is a fragment of a bigger outline.
    static constexpr int32_t MaxOverlaps = 10;

    // Traces every outline of the w x h mask (cell x + w·y, 1 = solid; outside the grid counts as empty)
    // and returns the contours kept, as block corners (x, y), in the order found.
    static std::vector<Contour> Trace(const std::vector<uint8_t>& solid, int32_t w, int32_t h);

    // Averages runs of about five points (plus half a pixel, to sit on the block centres); the first and
    // last points are kept, and blended across the seam when the contour closes on itself.
    static Contour Smooth(const Contour& points);

    // Moves each point by -padding (pixels) along the mean normal (e.y, -e.x) of its adjacent edges.
    static void Offset(Contour& points, float padding);
};

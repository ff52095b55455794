#include "native/GroundFieldOutline.h"

#include "native/ShapeSpaceMath.h"

using namespace ShapeSpaceMath;

namespace {

enum class Step { None, Up, Down, Left, Right };

// State of the 2x2 block whose lower-right cell is (x, y): 1 upper-left, 2 upper-right, 4 lower-left,
// 8 lower-right, each when solid.
struct Mask {
    const std::vector<uint8_t>& solid;
    int32_t w, h;

    bool At(int32_t x, int32_t y) const {
        return x >= 0 && x < w && y >= 0 && y < h && solid[static_cast<size_t>(x + w * y)] != 0;
    }
    int32_t State(int32_t x, int32_t y) const {
        return (At(x - 1, y + 1) ? 1 : 0) + (At(x, y + 1) ? 2 : 0) + (At(x - 1, y) ? 4 : 0) + (At(x, y) ? 8 : 0);
    }
};

bool StartsWalk(int32_t state) {
    return state == 1 || state == 4 || state == 5 || state == 12 || state == 13 || state == 14;
}

// The perimeter walk keeps the solid area on one side; the two saddles (6 and 9) are crossed straight
// on, chosen by where the walk came from.
Step NextStep(int32_t state, Step previous) {
    switch (state) {
    case 1: case 5: case 13: return Step::Up;
    case 2: case 3: case 7: return Step::Right;
    case 4: case 12: case 14: return Step::Left;
    case 8: case 10: case 11: return Step::Down;
    case 6: return previous == Step::Up ? Step::Left : Step::Right;
    case 9: return previous == Step::Right ? Step::Up : Step::Down;
    default: return Step::None;
    }
}

} // namespace

std::vector<GroundFieldOutline::Contour> GroundFieldOutline::Trace(const std::vector<uint8_t>& solid, int32_t w,
                                                                   int32_t h) {
    const Mask mask{solid, w, h};
    // Walk id that last visited each cell (-1: none), and per walk how often later walks re-visited its cells.
    std::vector<int32_t> owner(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    std::vector<int32_t> overlaps;
    struct Kept {
        int32_t id;
        Contour points;
    };
    std::vector<Kept> kept;
    // A walk visits a block at most once per direction it can leave by; this bound only guards the loop.
    const int64_t maxSteps = 4 * static_cast<int64_t>(w) * static_cast<int64_t>(h) + 4;

    for (int32_t sy = h - 1; sy >= 0; --sy) {
        for (int32_t sx = w - 1; sx >= 1; --sx) {
            if (!StartsWalk(mask.State(sx, sy)) || owner[static_cast<size_t>(sx + w * sy)] >= 0) continue;
            const int32_t id = static_cast<int32_t>(overlaps.size());
            overlaps.push_back(0);
            Contour points;
            int32_t x = sx, y = sy;
            Step previous = Step::None;
            for (int64_t n = 0; n < maxSteps; ++n) {
                const Step step = NextStep(mask.State(x, y), previous);
                if (step == Step::None) break;
                points.push_back({static_cast<float>(x), static_cast<float>(y)});
                int32_t& cellOwner = owner[static_cast<size_t>(x + w * y)];
                if (cellOwner >= 0 && cellOwner != id) ++overlaps[static_cast<size_t>(cellOwner)];
                cellOwner = id;
                x += step == Step::Right ? 1 : (step == Step::Left ? -1 : 0);
                y += step == Step::Up ? 1 : (step == Step::Down ? -1 : 0);
                previous = step;
                if ((x == sx && y == sy) || x < 1 || x > w - 2 || y < 0 || y > h - 1) break;
            }
            if (points.size() >= MinContourPoints) kept.push_back({id, std::move(points)});
        }
    }

    std::vector<Contour> contours;
    for (Kept& k : kept)
        if (overlaps[static_cast<size_t>(k.id)] <= MaxOverlaps) contours.push_back(std::move(k.points));
    return contours;
}

GroundFieldOutline::Contour GroundFieldOutline::Smooth(const Contour& points) {
    const size_t n = points.size();
    if (n < 2) return points;
    Contour out;
    out.reserve(n / 5 + 3);
    out.push_back(points[0]);
    FluidVec2 sum{0.0f, 0.0f};
    int32_t count = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        sum = sum + points[i];
        ++count;
        if (i % 5 == 0 || i == n - 2) {
            out.push_back(sum / static_cast<float>(count) + FluidVec2{0.5f, 0.5f});
            sum = {0.0f, 0.0f};
            count = 0;
        }
    }
    out.push_back(points[n - 1]);

    // A closed outline would otherwise show a notch where the walk started.
    if (Length(points[n - 1] - points[0]) < 5.0f && out.size() >= 4) {
        const size_t m = out.size();
        const FluidVec2 seam = (out[m - 2] + out[m - 1] + out[0] + out[1]) / 4.0f;
        out[0] = seam;
        out[m - 1] = seam;
    }
    return out;
}

void GroundFieldOutline::Offset(Contour& points, float padding) {
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<FluidVec2> normals(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const FluidVec2 e = Normalized(points[i + 1] - points[i]);
        normals[i] = {e.y, -e.x};
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const FluidVec2 sum = i == 0 ? normals[0] : normals[i - 1] + normals[i];
        points[i] = points[i] - Normalized(sum) * padding;
    }
    points[n - 1] = points[n - 1] - normals[n - 2] * padding;
}

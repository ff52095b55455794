#include "platform/physics/Triangulator.h"
#include <cmath>

namespace {

// Two points are the same vertex below this squared distance (the game's vertex identity).
constexpr double kSameVertexSqr = 1e-10;

struct P {
    double x, y;
};

double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the border of the counter-clockwise triangle (a, b, c).
bool InTriangle(P p, P a, P b, P c, double eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool Same(P a, P b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) < kSameVertexSqr; }

} // namespace

bool Triangulator::Triangulate(const std::vector<Vec2>& polygon, std::vector<int>& triangles) {
    triangles.clear();
    // The working ring: indices into `polygon` without consecutive repeats (the closing repeat included).
    std::vector<int> ring;
    ring.reserve(polygon.size());
    for (int i = 0; i < (int)polygon.size(); ++i) {
        P p{polygon[i].x, polygon[i].y};
        if (!ring.empty() && Same(p, P{polygon[ring.back()].x, polygon[ring.back()].y})) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && Same(P{polygon[ring.front()].x, polygon[ring.front()].y}, P{polygon[ring.back()].x, polygon[ring.back()].y}))
        ring.pop_back();
    if (ring.size() < 3) return false;

    double extent = 0;
    for (int i : ring) extent = std::fmax(extent, std::fmax(std::fabs(polygon[i].x), std::fabs(polygon[i].y)));
    // Tolerances relative to the outline's size, so the same shape works in any unit.
    const double scale = std::fmax(extent, 1e-30);
    const double eps = 1e-12 * scale * scale;
    auto at = [&](size_t k) { return P{polygon[ring[k]].x, polygon[ring[k]].y}; };
    // Vertices on a straight edge (or tips of zero-width spikes) bound no area: drop them first so they
    // do not end up as corners of extra triangles.
    for (size_t k = 0; ring.size() >= 3 && k < ring.size();) {
        size_t n = ring.size();
        if (std::fabs(Cross(at((k + n - 1) % n), at(k), at((k + 1) % n))) <= eps) {
            ring.erase(ring.begin() + (long)k);
            if (k > 0) --k;  // the previous vertex may have become straight
        } else {
            ++k;
        }
    }
    if (ring.size() < 3) return false;
    std::vector<P> pts(ring.size());
    double area2 = 0;
    for (size_t i = 0; i < ring.size(); ++i) pts[i] = at(i);
    for (size_t i = 0; i < pts.size(); ++i) {
        const P& a = pts[i];
        const P& b = pts[(i + 1) % pts.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area2) <= 1e-9 * scale * scale) return false;
    // Work counter-clockwise; flip each triangle to clockwise on output.
    const bool ccw = area2 > 0;

    const int n = (int)pts.size();
    std::vector<int> next(n), prev(n);
    for (int k = 0; k < n; ++k) {
        next[k] = ccw ? (k + 1) % n : (k - 1 + n) % n;
        prev[k] = ccw ? (k - 1 + n) % n : (k + 1) % n;
    }
    int remaining = n;
    int cur = 0;
    int sinceLastCut = 0;
    triangles.reserve((size_t)(n - 2) * 3);
    while (remaining > 2) {
        int a = prev[cur], c = next[cur];
        double turn = Cross(pts[a], pts[cur], pts[c]);
        bool cut = false;
        if (std::fabs(turn) <= eps) {
            // A straight-through vertex or a zero-width spike: drop it, it bounds no area.
            cut = true;
        } else if (turn > 0) {
            bool ear = true;
            for (int v = next[c]; v != a; v = next[v]) {
                // A vertex repeated elsewhere on the ring (the outline touching itself) does not block the ear.
                if (Same(pts[v], pts[a]) || Same(pts[v], pts[cur]) || Same(pts[v], pts[c])) continue;
                if (InTriangle(pts[v], pts[a], pts[cur], pts[c], eps)) {
                    ear = false;
                    break;
                }
            }
            if (ear) {
                triangles.push_back(ring[c]);
                triangles.push_back(ring[cur]);
                triangles.push_back(ring[a]);
                cut = true;
            }
        }
        if (cut) {
            next[a] = c;
            prev[c] = a;
            --remaining;
            cur = a;  // the neighbours' ear status changed
            sinceLastCut = 0;
        } else {
            cur = c;
            if (++sinceLastCut > remaining) {
                triangles.clear();
                return false;
            }
        }
    }
    return !triangles.empty();
}

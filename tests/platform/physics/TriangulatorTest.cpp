#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "platform/physics/Triangulator.h"

namespace {

double SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += (double)u.x * v.y - (double)v.x * u.y;
    }
    return a * 0.5;
}

// Even-odd ray test; points exactly on the border are not used by the checks below.
bool Inside(const std::vector<Vec2>& poly, Vec2 q) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::vector<Vec2> Reversed(std::vector<Vec2> p) { return {p.rbegin(), p.rend()}; }

// The outline of a thick stroke bent into a C, as a drawn line's border loop gives it: outer arc one way,
// inner arc back.
std::vector<Vec2> StrokeC() {
    std::vector<Vec2> outer, inner;
    for (int i = 0; i <= 12; ++i) {
        double t = 0.5 + 2.2 * i / 12.0;  // radians, leaving the C open on the right
        outer.push_back({(float)(100 * std::cos(t)), (float)(100 * std::sin(t))});
        inner.push_back({(float)(80 * std::cos(t)), (float)(80 * std::sin(t))});
    }
    std::vector<Vec2> loop = outer;
    loop.insert(loop.end(), inner.rbegin(), inner.rend());
    return loop;
}

struct Case {
    std::string name;
    std::vector<Vec2> polygon;
    int expectedTriangles;  // -1: do not check the count
};

std::vector<Case> Simple() {
    std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<Vec2> concaveL{{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}};
    std::vector<Vec2> arrow{{0, 0}, {10, 5}, {20, 0}, {10, 20}};
    std::vector<Vec2> comb{{0, 0}, {30, 0}, {30, 10}, {25, 2}, {20, 10}, {15, 2}, {10, 10}, {5, 2}, {0, 10}};
    // Points on the straight edges, a repeated point and a repeated closing point: no sliver triangles.
    std::vector<Vec2> collinear{{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 5}, {0, 0}};
    return {
        {"square ccw", square, 2},          {"square cw", Reversed(square), 2},
        {"concave L ccw", concaveL, 4},     {"concave L cw", Reversed(concaveL), 4},
        {"arrow", arrow, 2},                {"comb", comb, 7},
        {"collinear points", collinear, 2}, {"stroke C", StrokeC(), 24},
        {"stroke C reversed", Reversed(StrokeC()), 24},
    };
}

TEST(TriangulatorTest, TilesSimplePolygonsWithClockwiseTriangles) {
    for (const Case& c : Simple()) {
        SCOPED_TRACE(c.name);
        std::vector<int> tris;
        ASSERT_TRUE(Triangulator::Triangulate(c.polygon, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        if (c.expectedTriangles >= 0) {
            EXPECT_EQ((int)tris.size() / 3, c.expectedTriangles);
        }
        double sum = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            for (int k = 0; k < 3; ++k) ASSERT_TRUE(tris[t + k] >= 0 && tris[t + k] < (int)c.polygon.size());
            std::vector<Vec2> tri{c.polygon[tris[t]], c.polygon[tris[t + 1]], c.polygon[tris[t + 2]]};
            double a = SignedArea(tri);
            EXPECT_LT(a, 0) << "triangle " << t / 3 << " is not clockwise";
            sum += -a;
            Vec2 centroid = (tri[0] + tri[1] + tri[2]) / 3.0f;
            EXPECT_TRUE(Inside(c.polygon, centroid)) << "triangle " << t / 3 << " lies outside the outline";
        }
        // Positive areas adding up to the outline's area, all inside it: the triangles tile it without overlap.
        EXPECT_NEAR(sum, std::fabs(SignedArea(c.polygon)), 1e-3 * std::fabs(SignedArea(c.polygon)));
    }
}

TEST(TriangulatorTest, RejectsDegenerateOutlines) {
    const std::vector<Case> bad{
        {"empty", {}, 0},
        {"two points", {{0, 0}, {1, 1}}, 0},
        {"three points, two the same", {{0, 0}, {1, 1}, {1, 1}}, 0},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0},
        {"folded back on itself", {{0, 0}, {5, 0}, {10, 0}, {5, 0}}, 0},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 0},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        std::vector<int> tris{1, 2, 3};
        EXPECT_FALSE(Triangulator::Triangulate(c.polygon, tris));
        EXPECT_TRUE(tris.empty());
    }
}

TEST(TriangulatorTest, WorksAtAnyScale) {
    // Level outlines are hundreds of units wide; tolerances must follow the size, not absolute values.
    for (float scale : {1e-3f, 1.0f, 1e4f}) {
        std::vector<Vec2> p;
        for (const Vec2& v : StrokeC()) p.push_back(v * scale);
        std::vector<int> tris;
        EXPECT_TRUE(Triangulator::Triangulate(p, tris)) << scale;
        EXPECT_EQ(tris.size(), 24u * 3) << scale;
    }
}

} // namespace

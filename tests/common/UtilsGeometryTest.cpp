/*
 * Checks the polygon, line, rotation and random helpers in Utils against small shapes and values
 * worked out by hand. The shapes are laid out with y pointing up, so up, right, down is clockwise.
 * The ReducePoints tests pass in a scratch list, because the result is a reference either to the
 * input or to that list. The random tests fix a seed or script the answers, so their outcomes
 * repeat from run to run.
 */
#include <gtest/gtest.h>
#include <vector>
#include "common/UtilsGeometry.h"
#include "common/UtilsRandom.h"

namespace {
using Poly = std::vector<Vec2>;

struct WindingCase {
    const char* name;
    Poly points;
    bool clockwise;
};

// The sum S takes (x2 - x1) * (y2 + y1) over the edges, the closing one included: up first, the
// unit square gives 0 + 2 + 0 + 0 = 2. Only S > 0 counts as clockwise, so lines, repeated points
// and an empty list answer false.
TEST(UtilsWinding, PolygonTable) {
    const WindingCase cases[] = {
        {"square up first (S = 2)", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"square right first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false},
        {"collinear (S = 0)", {{0, 0}, {1, 1}, {2, 2}}, false},
        {"all points equal", {{3, 3}, {3, 3}, {3, 3}}, false},
        {"empty", {}, false},
        // Products 1, 2^27, -2^27, 0, 0: a float sum loses the 1 against 2^27 and says 0.
        {"double sum keeps a small term", {{0, 0.5f}, {1, 0.5f}, {8193, 16383.5f}, {1, 0.5f}, {1, -0.5f}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::IsClockwisePolygon(c.points), c.clockwise) << c.name;
}

TEST(UtilsWinding, TriangleAndQuadOverloadsAgreeWithPolygon) {
    EXPECT_TRUE(Utils::IsClockwise(Vec3{0, 0, 5}, Vec3{0, 1, -2}, Vec3{1, 0, 9}));  // z is ignored
    EXPECT_FALSE(Utils::IsClockwise(Vec3{0, 0}, Vec3{1, 0}, Vec3{0, 1}));
    EXPECT_FALSE(Utils::IsClockwise(Vec3{2, 2}, Vec3{2, 2}, Vec3{2, 2}));
    EXPECT_TRUE(Utils::IsClockwise(Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}));
    EXPECT_FALSE(Utils::IsClockwise(Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}));
}

TEST(UtilsWinding, EnsureClockwiseReversesUnlessPositive) {
    Poly cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Poly same = cw;
    EXPECT_EQ(&Utils::EnsureClockwise(cw), &cw);
    EXPECT_EQ(cw, same);

    Poly ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Utils::EnsureClockwise(ccw);
    EXPECT_EQ(ccw, (Poly{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));

    // A flat line has S = 0, so it is reversed too, although no order makes it clockwise; each z
    // travels with its point.
    std::vector<Vec3> line{{0, 0, 1}, {1, 0, 2}, {2, 0, 3}};
    Utils::EnsureClockwise(line);
    EXPECT_EQ(line, (std::vector<Vec3>{{2, 0, 3}, {1, 0, 2}, {0, 0, 1}}));
}

TEST(UtilsArea, ShoelaceNeverNegative) {
    EXPECT_FLOAT_EQ(Utils::CalcPolygonArea(Poly{{0, 0}, {0, 2}, {3, 2}, {3, 0}}), 6);
    EXPECT_FLOAT_EQ(Utils::CalcPolygonArea(Poly{{0, 0}, {3, 0}, {3, 2}, {0, 2}}), 6);
    EXPECT_FLOAT_EQ(Utils::CalcPolygonArea(Poly{}), 0);
    EXPECT_FLOAT_EQ(Utils::CalcPolygonArea(Vec2{0, 0}, Vec2{4, 0}, Vec2{0, 3}), 6);
    EXPECT_FLOAT_EQ(Utils::CalcPolygonArea(Vec2{0, 0}, Vec2{0, 3}, Vec2{4, 0}), 6);
}

// The square is half-open: its left and bottom borders belong to it, the right and top ones do
// not, so of the corners only (0, 0) is inside. Squares laid side by side thus claim a shared
// border point once. Both functions must agree, though their arguments come in opposite order.
TEST(UtilsPointInPolygon, UnitSquareBordersAndVertices) {
    const Poly square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{0.5f, 0.5f}, true}, {{0, 0.5f}, true},  {{1, 0.5f}, false}, {{0.5f, 1}, false},
        {{0.5f, 0}, true},    {{0, 0}, true},     {{1, 1}, false},     {{1, 0}, false},
        {{0, 1}, false},      {{-0.1f, 0.5f}, false}, {{0.5f, 1.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::PolygonContainsPoint(square, c.p), c.inside) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(Utils::PolygonContainsPoint2(c.p, square), c.inside) << c.p.x << ", " << c.p.y;
    }
}

TEST(UtilsPointInPolygon, ConcaveShapeUsesEvenOddRule) {
    // A "U": the notch between the arms is outside.
    const Poly u{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
    EXPECT_TRUE(Utils::PolygonContainsPoint(u, {0.5f, 2}));
    // At y = 2 a ray to the right from x = 1.5 crosses the edges at x = 2 and 3, an even count, so
    // it starts outside. From x = 0.5 it also crosses x = 1, which makes three.
    EXPECT_FALSE(Utils::PolygonContainsPoint(u, {1.5f, 2}));
    EXPECT_TRUE(Utils::PolygonContainsPoint(u, {1.5f, 0.5f}));
    EXPECT_FALSE(Utils::PolygonContainsPoint(Poly{}, {0, 0}));
}

TEST(UtilsProjection, ClosestPointsAndDistances) {
    const Vec2 a{0, 0}, b{10, 0};
    EXPECT_EQ(Utils::closestPointOnLineSegment(a, b, {4, 3}), (Vec2{4, 0}));
    EXPECT_EQ(Utils::closestPointOnLineSegment(a, b, {-5, 3}), a);
    EXPECT_EQ(Utils::closestPointOnLineSegment(a, b, {15, -3}), b);
    EXPECT_EQ(Utils::closestPointOnInfinityLine(a, b, {15, -3}), (Vec2{15, 0}));
    // The nearest point of the segment is its end (10, 0), 3 across and 4 down, hence 5; the
    // endless line has (13, 0) straight below, hence 4.
    EXPECT_FLOAT_EQ(Utils::distanceBetweePointAndSegment(a, b, {13, 4}), 5);
    EXPECT_FLOAT_EQ(Utils::distanceBetweePointAndInfinityLine(a, b, {13, 4}), 4);
    EXPECT_FLOAT_EQ(Utils::distance({1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(Utils::distanceSqr({1, 1}, {4, 5}), 25);
}

// With both ends equal the squared length is 0 and cannot be divided by, so the shared point
// itself is the answer.
TEST(UtilsProjection, ZeroLengthSegmentAnswersItsPoint) {
    const Vec2 a{2, 3};
    EXPECT_EQ(Utils::closestPointOnLineSegment(a, a, {7, 7}), a);
    EXPECT_EQ(Utils::closestPointOnInfinityLine(a, a, {7, 7}), a);
    EXPECT_FLOAT_EQ(Utils::distanceBetweePointAndSegment(a, a, {5, 7}), 5);
}

TEST(UtilsIntersection, LinesMeetOrAreParallel) {
    // Starts away from zero to show that the parallel case overwrites p with (0, 0) even though it
    // answers false.
    Vec2 p{9, 9};
    EXPECT_FALSE(Utils::Line2LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, p));
    EXPECT_EQ(p, (Vec2{0, 0}));
    EXPECT_TRUE(Utils::Line2LineIntersection({0, 0}, {1, 0}, {2, 0}, {2, 1}, p));
    EXPECT_EQ(p, (Vec2{2, 0}));
    // Outside both segments.
    EXPECT_TRUE(Utils::Line2LineIntersection({0, 0}, {1, 1}, {5, 0}, {4, 1}, p));
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 2.5f);
}

TEST(UtilsRotation, CounterClockwiseAboutAnchor) {
    Vec2 r = Utils::rotateVector2({2, 1}, {1, 1}, 90 * kDeg2Rad);
    EXPECT_NEAR(r.x, 1, 1e-6);
    EXPECT_NEAR(r.y, 2, 1e-6);
    r = Utils::rotateVector2({1, 0}, {0, 0}, -90 * kDeg2Rad);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, -1, 1e-6);
}

TEST(UtilsReducePoints, SmallListsComeBackAsTheSameList) {
    const Poly three{{0, 0}, {1, 0}, {1, 1}};
    Poly scratch;
    // Limits of 10 are larger than this triangle, but three points are handed back untouched. The
    // four-point result lives in scratch, so it is only good while scratch is kept and unchanged.
    EXPECT_EQ(&Utils::ReducePoints(three, 10, 10, scratch), &three);
    const Poly four{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const Poly& reduced = Utils::ReducePoints(four, 0.1f, 1, scratch);
    EXPECT_EQ(&reduced, &scratch);
    EXPECT_EQ(reduced, four);
}

// minDist is in the units of the points, minAngle in degrees. (0.05, 0.3) is about 0.3 from the
// kept (0, 0), under 0.5; (1, 0.01) turns the path by about 1.1 degrees, under 5. A straight line
// comes back empty, so a caller can get fewer points than a polygon needs.
TEST(UtilsReducePoints, Table) {
    struct Case {
        const char* name;
        Poly in;
        float minDist, minAngle;
        Poly out;
    } cases[] = {
        {"point straight between neighbours is dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 0.1f, 1,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"point too close to the last kept one is dropped", {{0, 0}, {0.05f, 0.3f}, {2, 0}, {2, 2}, {0, 2}}, 0.5f, 1,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"last point too close to the first is removed", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.05f, 0.05f}}, 0.1f, 1,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"a straight line keeps nothing", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.1f, 1, {}},
        {"a shallow turn under the angle is dropped", {{0, 0}, {1, 0.01f}, {2, 0}, {2, 2}, {0, 2}}, 0.1f, 5,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
    };
    for (const auto& c : cases) {
        Poly scratch;
        EXPECT_EQ(Utils::ReducePoints(c.in, c.minDist, c.minAngle, scratch), c.out) << c.name;
    }
}

TEST(UtilsReducePoints, AFinelyDrawnCircleKeepsItsShape) {
    // 2000 points 0.13 apart on a circle of radius 40: each looks straight against its neighbour.
    for (int n : {200, 2000, 20000}) {
        Poly circle;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * (float)i / (float)n;
            circle.push_back({40 * std::cos(a), 40 * std::sin(a)});
        }
        Poly scratch;
        // With 20000 points each step turns by only 0.018 degrees, under the limit of 0.1, yet the
        // circle must survive: points kept 1 apart turn by about 1.4 degrees, well over it.
        const Poly& reduced = Utils::ReducePoints(circle, 1, 0.1f, scratch);
        EXPECT_GE(reduced.size(), 100u) << n;
        for (size_t i = 0; i < reduced.size(); ++i)
            EXPECT_GE(Vec2::Distance(reduced[i], reduced[(i + 1) % reduced.size()]), 0.99f) << n << " at " << i;
    }
}

// The result is in degrees, positive counter-clockwise; opposite directions give +180, and a zero
// vector gives 0.
TEST(UtilsReducePoints, SignedAngleFollowsTheEngine) {
    EXPECT_FLOAT_EQ(Utils::SignedAngle({1, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(Utils::SignedAngle({1, 0}, {0, -1}), -90);
    EXPECT_FLOAT_EQ(Utils::SignedAngle({1, 0}, {-1, 0}), 180);
    EXPECT_FLOAT_EQ(Utils::SignedAngle({1, 0}, {0, 0}), 0);
    EXPECT_FLOAT_EQ(Utils::SignedAngle({2, 0}, {5, 0}), 0);
}

TEST(UtilsRandom, ProbabilityEnds) {
    Random rng;
    rng.Seed(7);
    int hits60 = 0;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_FALSE(Utils::probability(rng, 0));
        EXPECT_TRUE(Utils::probability(rng, 100));
        hits60 += Utils::probability(rng, 60);
    }
    // The standard deviation of 10000 draws at 60 percent is about 49, so 250 allows roughly five
    // of them.
    EXPECT_NEAR(hits60, 6000, 250);
}

TEST(UtilsRandom, ChooseByWeight) {
    Random rng;
    rng.Seed(11);
    const float weights[] = {1, 0, 1};
    int counts[3] = {};
    for (int i = 0; i < 2000; ++i) counts[(int)Utils::Choose(rng, weights)]++;
    EXPECT_EQ(counts[1], 0);
    EXPECT_GT(counts[0], 800);
    EXPECT_GT(counts[2], 800);
    const float zeros[] = {0, 0, 0, 0};
    // With no weight to go by, the last index is the answer.
    EXPECT_EQ(Utils::Choose(rng, zeros), 3.0f);
}

// Records each bound it is asked for and answers 0, which makes the shuffle predictable.
struct ScriptedRng {
    std::vector<int> asked;
    int Next(int n) {
        asked.push_back(n);
        return 0;
    }
};

TEST(UtilsRandom, ShuffleIsFisherYatesFromTheEnd) {
    ScriptedRng rng;
    std::vector<char> list{'a', 'b', 'c', 'd'};
    Utils::Shuffle(rng, list);
    // The bounds shrink from 4 to 2, and each step swaps the last open place with index 0: abcd,
    // dbca, cbda, bcda.
    EXPECT_EQ(rng.asked, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'd', 'a'}));

    int array[6] = {0, 1, 2, 3, 4, 5};
    Random::InitState(3);
    Utils::EngineRng engine{Random::Rewards()};
    Utils::Shuffle(engine, array);
    std::vector<int> sorted(array, array + 6);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}
} // namespace

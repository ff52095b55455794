// The ground field: outlines traced from a small synthetic picture, the rules that drop noisy outlines,
// smoothing and padding, segment stamping, and the push-out of particles against the result.

#include "native/FluidPlugin.h"
#include "native/GroundField.h"
#include "native/GroundFieldOutline.h"
#include "native/SolverHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Contour = GroundFieldOutline::Contour;

std::vector<uint8_t> Mask(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& solid) {
    std::vector<uint8_t> m(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m[static_cast<size_t>(x + w * y)] = solid(x, y) ? 1 : 0;
    return m;
}

// Black where solid, white elsewhere.
std::vector<FluidColor> Picture(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& solid) {
    std::vector<FluidColor> pixels;
    for (uint8_t s : Mask(w, h, solid)) pixels.push_back(s ? FluidColor{0, 0, 0, 1} : FluidColor{1, 1, 1, 1});
    return pixels;
}

std::function<bool(int32_t, int32_t)> Block(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return [=](int32_t x, int32_t y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

void ExpectPoints(const Contour& actual, const Contour& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

FluidParticle Particle(FluidVec2 pos, FluidVec2 prevPos) {
    FluidParticle p{};
    p.pos = pos;
    p.prevPos = prevPos;
    return p;
}

TEST(GroundFieldOutlineTest, TraceKeepsLongCleanOutlines) {
    struct Case {
        const char* name;
        std::function<bool(int32_t, int32_t)> solid;
        std::vector<size_t> sizes; // points per kept contour
    } cases[] = {
        {"nothing solid", [](int32_t, int32_t) { return false; }, {}},
        {"30 x 30 block", Block(20, 10, 50, 40), {120}},
        {"25 x 25 block: exactly 100 points", Block(20, 10, 45, 35), {100}},
        {"24 x 25 block: 98 points", Block(20, 10, 44, 35), {}},
        {"two blocks", [](int32_t x, int32_t y) { return Block(2, 2, 32, 32)(x, y) || Block(40, 40, 75, 75)(x, y); },
         {140, 120}},
        {"hole of 80 points inside a block", [](int32_t x, int32_t y) {
             return Block(10, 10, 70, 70)(x, y) && !Block(30, 30, 50, 50)(x, y);
         }, {240}},
        // The walk stops at the grid's side; walks started further down the cut outline re-trace each
        // other's cells, and those fragments are all dropped.
        {"block cut by the left side", Block(0, 10, 40, 60), {}},
        {"block cut by the bottom: one open outline", Block(10, 0, 70, 30), {119}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Contour> contours = GroundFieldOutline::Trace(Mask(80, 80, c.solid), 80, 80);
        std::vector<size_t> sizes;
        for (const Contour& contour : contours) sizes.push_back(contour.size());
        EXPECT_EQ(sizes, c.sizes);
    }
}

// The walk goes round the block with the solid cells on its left, from the top-right corner.
TEST(GroundFieldOutlineTest, TraceWalksTheBlockCorners) {
    const std::vector<Contour> contours = GroundFieldOutline::Trace(Mask(64, 64, Block(20, 10, 50, 40)), 64, 64);
    ASSERT_EQ(contours.size(), 1u);
    const Contour& c = contours[0];
    EXPECT_EQ(c.front().x, 50.0f);
    EXPECT_EQ(c.front().y, 39.0f);
    EXPECT_EQ(c[1].x, 49.0f); // first step is to the left along the top
    EXPECT_EQ(c[1].y, 39.0f);
    for (const FluidVec2& p : c) {
        EXPECT_TRUE(p.x == 20.0f || p.x == 50.0f || p.y == 9.0f || p.y == 39.0f) << p.x << "," << p.y;
    }
}

TEST(GroundFieldOutlineTest, SmoothAveragesRunsOfFive) {
    struct Case {
        const char* name;
        Contour in, out;
    } cases[] = {
        {"open line keeps its ends",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}},
         {{0, 0}, {3.5f, 0.5f}, {8.5f, 0.5f}, {11, 0}}},
        {"closed loop blends its seam",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}},
         {{1.15f, 1.35f}, {2.9f, 1.1f}, {1.7f, 3.3f}, {1.15f, 1.35f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoints(GroundFieldOutline::Smooth(c.in), c.out);
    }
}

TEST(GroundFieldOutlineTest, OffsetMovesAgainstTheMeanNormal) {
    Contour corner = {{0, 0}, {10, 0}, {10, 10}};
    GroundFieldOutline::Offset(corner, 1.0f);
    ExpectPoints(corner, {{0, 1}, {9.2928932f, 0.7071068f}, {9, 10}});
}

// Threshold 100 makes red below 100 / 255 = 0.392 solid.
TEST(GroundFieldBuild, ThresholdSplitsSolidFromEmpty) {
    const FluidColor pixels[] = {{0.39f, 1, 1, 1}, {0.4f, 0, 0, 1}, {0.3921f, 1, 1, 1}, {0.3922f, 1, 1, 1}};
    GroundField field(4, 1, pixels, 1.0f, {}, 0.0f, 100.0f);
    EXPECT_EQ(field.KindAt(0, 0), GroundField::CellKind::Solid);
    EXPECT_EQ(field.KindAt(1, 0), GroundField::CellKind::Empty);
    EXPECT_EQ(field.KindAt(2, 0), GroundField::CellKind::Solid);
    EXPECT_EQ(field.KindAt(3, 0), GroundField::CellKind::Empty);
}

TEST(GroundFieldBuild, WhitePictureHasNothingToHit) {
    const std::vector<FluidColor> pixels = Picture(32, 32, [](int32_t, int32_t) { return false; });
    GroundField field(32, 32, pixels.data(), 1.0f, {}, 0.0f, 100.0f);
    EXPECT_TRUE(field.Segments().empty());
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(field.KindAt(x, y), GroundField::CellKind::Empty);
    }
    FluidParticle p = Particle({10, 10}, {10, 20});
    field.PushOut(p, 0.5f);
    EXPECT_EQ(p.pos.x, 10.0f);
    EXPECT_EQ(p.pos.y, 10.0f);
}

// The 30 x 30 block's outline, smoothed, runs at y = 39.5 along the top; with fluidR = 0.5 the cells up
// to 1.5 pixels on the air side of it learn its segments, the block's inside stays solid.
TEST(GroundFieldBuild, StampsCellsAlongTheOutline) {
    const std::vector<FluidColor> pixels = Picture(64, 64, Block(20, 10, 50, 40));
    GroundField field(64, 64, pixels.data(), 0.5f, {}, 0.0f, 100.0f);
    EXPECT_EQ(field.Segments().size(), 25u); // 26 smoothed points
    struct Case {
        int32_t x, y;
        GroundField::CellKind kind;
    } cases[] = {
        {35, 39, GroundField::CellKind::Edge},  {35, 40, GroundField::CellKind::Edge},
        {35, 41, GroundField::CellKind::Edge},  {35, 42, GroundField::CellKind::Empty},
        {35, 38, GroundField::CellKind::Solid}, {35, 25, GroundField::CellKind::Solid},
        {5, 5, GroundField::CellKind::Empty},
    };
    for (const Case& c : cases) EXPECT_EQ(field.KindAt(c.x, c.y), c.kind) << c.x << "," << c.y;
    int32_t edges = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const int32_t n = field.SegmentCountAt(x, y);
            ASSERT_EQ(n > 0, field.KindAt(x, y) == GroundField::CellKind::Edge);
            ASSERT_LE(n, 2);
            if (n == 2) {
                EXPECT_NE(&field.SegmentAt(x, y, 0), &field.SegmentAt(x, y, 1));
            }
            edges += n > 0;
        }
    }
    EXPECT_GT(edges, 4 * 30);
}

struct PushCase {
    const char* name;
    FluidVec2 pos, prevPos, expected;
};

// World = texture (no offsets, scale 1, no rotation); block 20..49 x 10..39, padding 0, r = 0.5. The
// top outline is at y = 39.5 and its segments shifted by r sit at y = 39; the left outline at x = 20.5.
const PushCase GroundPushCases[] = {
    {"above the top within 2r of the shifted segment", {35, 39.8f}, {35, 41}, {35, 40}},
    {"above the top beyond 2r", {35, 40.2f}, {35, 41}, {35, 40.2f}},
    {"left of the left side", {20.2f, 25}, {19, 25}, {20, 25}},
    {"past the shifted segment: put back", {35, 38.6f}, {35, 41}, {35, 41}},
    {"deep inside: restarts at the edge cell met", {35, 37}, {35, 41}, {35, 40}},
    {"empty cell", {5, 5}, {5, 6}, {5, 5}},
    {"outside the grid", {-5, 70}, {-5, 71}, {-5, 70}},
};

TEST(GroundFieldPush, AgainstStampedSegments) {
    const std::vector<FluidColor> pixels = Picture(64, 64, Block(20, 10, 50, 40));
    GroundField field(64, 64, pixels.data(), 0.5f, {}, 0.0f, 100.0f);
    for (const PushCase& c : GroundPushCases) {
        SCOPED_TRACE(c.name);
        FluidParticle p = Particle(c.pos, c.prevPos);
        field.PushOut(p, 0.5f);
        EXPECT_NEAR(p.pos.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.pos.y, c.expected.y, 1e-4f);
    }
}

// A 5 x 5 blob has no outline, so a particle inside it finds no edge cell on either march and lands r
// beyond the second march's last sample (2.9 pixels along its path from prevPos).
TEST(GroundFieldPush, BlobWithoutOutline) {
    const std::vector<FluidColor> pixels = Picture(32, 32, Block(10, 10, 15, 15));
    GroundField field(32, 32, pixels.data(), 0.5f, {}, 0.0f, 100.0f);
    EXPECT_TRUE(field.Segments().empty());
    FluidParticle p = Particle({12, 12}, {12, 20});
    field.PushOut(p, 0.5f);
    EXPECT_NEAR(p.pos.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.pos.y, 20.0f - 2.9f + 0.5f, 1e-4f);
}

TEST(GroundFieldPlacement, MapsWorldToTextureAndBack) {
    GroundField::Placement placement{{1, 1}, {10, 20}, 2.0f};
    GroundField field(0, 0, nullptr, 0.5f, placement, 0.0f, 100.0f);
    field.SetRotation(1.5707964f);
    const FluidVec2 t = field.ToTexture({1, 0}); // (1 + 1, 0 + 1) * 2 = (4, 2), turned to (-2, 4)
    EXPECT_NEAR(t.x, 8.0f, 1e-5f);
    EXPECT_NEAR(t.y, 24.0f, 1e-5f);
    const FluidVec2 back = field.ToWorld(t);
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

// The same contacts as above with the field placed and turned: the results are the texture-space results
// mapped back to the world.
TEST(GroundFieldPush, RotatedAndPlacedFieldThroughTheSolverPass) {
    const std::vector<FluidColor> pixels = Picture(64, 64, Block(20, 10, 50, 40));
    const float rotation = 0.5235988f; // 30 degrees
    FluidInitGround(64, 64, pixels.data(), 0.5f, {-100, 40}, {7, -3}, 1.0f, 0.0f, 100.0f);
    GroundField reference(64, 64, pixels.data(), 0.5f, GroundField::Placement{{-100, 40}, {7, -3}, 1.0f}, 0.0f,
                          100.0f);
    reference.SetRotation(rotation);
    FluidSimulationPars pars{};
    pars.r = 0.5f;
    for (const PushCase& c : GroundPushCases) {
        SCOPED_TRACE(c.name);
        // World points whose texture points are those of the flat case, so they meet the same cells.
        const auto world = [&](FluidVec2 t) { return reference.ToWorld(t); };
        FluidParticle p = Particle(world(c.pos), world(c.prevPos));
        const FluidVec2 expected = world(c.expected);
        FluidGroundPass(&p, 1, &pars, rotation);
        EXPECT_NEAR(p.pos.x, expected.x, 2e-3f);
        EXPECT_NEAR(p.pos.y, expected.y, 2e-3f);
    }
    FluidResetGround();
}

// The solver's after-collision step uses the field while it exists and ignores the ground once reset.
TEST(GroundFieldPush, SolverStepUsesTheFieldUntilReset) {
    const std::vector<FluidColor> pixels = Picture(64, 64, Block(20, 10, 50, 40));
    FluidSimulationPars pars{};
    pars.capacity = 1;
    pars.h = 2.0f;
    pars.r = 0.5f;
    FluidInit(1, &pars);
    FluidInitGround(64, 64, pixels.data(), 0.5f, {0, 0}, {0, 0}, 1.0f, 0.0f, 100.0f);
    FluidParticle p = Particle({35, 39.8f}, {35, 41});
    FluidStepAfterCollisions(&p, 1, &pars, 0.5f, 0.0f);
    EXPECT_NEAR(p.pos.y, 40.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -2.0f, 1e-3f); // (40 - 41) / 0.5

    FluidResetGround();
    p = Particle({35, 39.8f}, {35, 41});
    FluidStepAfterCollisions(&p, 1, &pars, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.y, 39.8f);
}

} // namespace

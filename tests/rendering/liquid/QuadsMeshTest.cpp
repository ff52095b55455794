/*
 * Checks the geometry and colours that QuadsMesh writes for a liquid, and the colour conversion
 * behind its hues. Each particle slot k owns the four vertices from 4 * k, and a quad that is not
 * drawn has all four at the origin. In the neighbour mode, quads after the last particle go to
 * close pairs. Most tests fill a HandFluid slot by slot, run one update and read the arrays back
 * through the small helpers, so neighbour counts and pairs are exactly what the test states.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "platform/engine/EngineContext.h"
#include "LiquidCloud.h"
#include "platform/runtime/Time.h"
#include "progression/Skin.h"
#include "rendering/ColorHSV.h"
#include "rendering/QuadsMesh.h"

namespace {
// Compares exactly with zero on all four corners, so a drawn quad centred on the origin does not
// count as collapsed: its corners still lie a radius away.
bool Collapsed(const QuadsMesh& m, int k) {
    for (int v = 0; v < 4; ++v)
        if (!(m.vertices[(size_t)(4 * k + v)] == Vec3{})) return false;
    return true;
}
// Corners 0 and 2 are diagonal opposites, lower left and upper right, so their midpoint is the
// centre, even for a turned quad.
Vec2 Center(const QuadsMesh& m, int k) {
    return ((m.vertices[(size_t)(4 * k)] + m.vertices[(size_t)(4 * k + 2)]) * 0.5f).xy();
}
// Holds for upright quads only: after a quarter turn corner 0 lies to the right of corner 2 and
// the result is negative.
float HalfSize(const QuadsMesh& m, int k) { return (m.vertices[(size_t)(4 * k + 2)].x - m.vertices[(size_t)(4 * k)].x) / 2; }
// The hue is a fraction of a turn from 0 to 1, which is why expected values given in degrees are
// divided by 360.
float Hue(ColorF c) {
    float h, s, v;
    ColorHSV::RGBToHSV(c, h, s, v);
    return h;
}

// A liquid whose records are set slot by slot, without the neighbour search.
struct HandFluid {
    Fluid fluid;
    explicit HandFluid(int capacity, float h = 8) {
        fluid.simulationPars.capacity = capacity;
        fluid.simulationPars.h = h;
        fluid.particles.assign((size_t)capacity, FluidParticle{});
        fluid.allPairs.assign((size_t)capacity * 4, FluidPair{});
    }
    // The neighbour count is taken as given and need not agree with the positions or pairs. Slots
    // below the highest one set count as used too, so leaving a gap leaves default records in the
    // liquid.
    void Set(int slot, Vec2 pos, int neighbours, Vec2 velocity = {}) {
        FluidParticle& p = fluid.particles[(size_t)slot];
        p.pos = {pos.x, pos.y};
        p.velocity = {velocity.x, velocity.y};
        p.neighboursCount = neighbours;
        p.index = (uint16_t)slot;
        fluid.particlesCount = std::max(fluid.particlesCount, slot + 1);
    }
    // Appends without a distance check, which lets a test hold a pair that has drifted apart.
    // There is room for four pairs per particle of capacity.
    void Pair(uint16_t a, uint16_t b) {
        fluid.allPairs[(size_t)fluid.pairsCount++] = FluidPair{a, b, {}};
    }
};

class QuadsMeshTest : public ::testing::Test {
protected:
    void SetUp() override { EngineContext::Reset(); }
};
} // namespace

TEST_F(QuadsMeshTest, ConstructorGivesFixedUvAndTrianglesAndCollapsedWhiteQuads) {
    QuadsMesh m(3, 0);
    ASSERT_EQ(m.mesh->vertexCount(), 12);
    // Each quad is two triangles sharing the diagonal from corner 0 to corner 2: 0, 1, 2 and 0, 2,
    // 3, shifted by 4 per quad.
    EXPECT_EQ(m.mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    EXPECT_EQ(m.uv[5], (Vec2{0, 1}));
    EXPECT_EQ(m.uv[7], (Vec2{1, 0}));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Collapsed(m, k));
    EXPECT_EQ(m.colors[11], (ColorF{1, 1, 1, 1}));
}

TEST_F(QuadsMeshTest, NoParticlesCollapsesEveryQuadInEveryMode) {
    HandFluid h(6);
    h.Set(0, {5, 5}, 4);
    h.Set(1, {6, 5}, 4);
    h.Pair(0, 1);
    Skin skin;
    QuadsMesh sprites(6, 0), field(6, 2);
    sprites.UpdateMeshWithFluid(h.fluid, skin);
    field.UpdateMeshWithFluidPlusNeighbours(h.fluid, 6);
    // Both meshes must show something first; otherwise the collapsed quads below could simply be
    // left from the constructor.
    ASSERT_FALSE(Collapsed(sprites, 0));
    ASSERT_FALSE(Collapsed(field, 2));  // the pair quad

    h.fluid.particlesCount = 0;
    h.fluid.pairsCount = 0;
    sprites.UpdateMeshWithFluid(h.fluid, skin);
    field.UpdateMeshWithFluidPlusNeighbours(h.fluid, 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(Collapsed(sprites, k)) << k;
        EXPECT_TRUE(Collapsed(field, k)) << k;
    }
}

TEST_F(QuadsMeshTest, NeighbourModeSpendsTheLastQuadsOnTheFirstPairsOnly) {
    // 4990 particles and 20 pairs in a 5000-quad mesh: pairs 0..9 get quads 4990..4999, the rest nothing.
    HandFluid h(5000);
    for (int i = 0; i < 4990; ++i) h.Set(i, {(float)(i % 100) * 3, (float)(i / 100) * 3}, 2);
    for (int p = 0; p < 20; ++p) h.Pair((uint16_t)(2 * p), (uint16_t)(2 * p + 1));
    QuadsMesh m(5000, 2);
    m.UpdateMeshWithFluidPlusNeighbours(h.fluid, 6);
    EXPECT_EQ(Center(m, 4989), (Vec2{89 * 3, 49 * 3}));
    // Pair 3 joins particles 6 and 7 at x = 18 and 21, so quad 4993 is centred at x = 19.5. The
    // half size is the radius of 6 passed to the update.
    for (int p = 0; p < 10; ++p) {
        Vec2 expected = (Vec2{(float)(2 * p) * 3, 0} + Vec2{(float)(2 * p + 1) * 3, 0}) * 0.5f;
        EXPECT_EQ(Center(m, 4990 + p), expected) << "pair " << p;
        EXPECT_FLOAT_EQ(HalfSize(m, 4990 + p), 6);
    }
}

TEST_F(QuadsMeshTest, NeighbourModeCollapsesButCountsPairsThatAreNoLongerClose) {
    struct Case {
        const char* name;
        Vec2 second;  // position of particle 1; particle 0 sits at the origin
        int neighboursOf1;
        bool pair0Drawn;
    };
    const Case cases[] = {
        {"close pair", {4, 0}, 3, true},
        {"exactly h apart", {8, 0}, 3, true},
        {"drifted beyond h", {8.5f, 0}, 3, false},
        {"one side too lonely", {4, 0}, 1, false},
    };
    // Two particles take quads 0 and 1, so the pairs start at quad 2. The distance limit includes
    // h itself: 8 is drawn and 8.5 is not. Two neighbours are the least a particle needs for its
    // own blob.
    for (const Case& c : cases) {
        HandFluid h(4);
        h.Set(0, {0, 0}, 3);
        h.Set(1, c.second, c.neighboursOf1);
        h.Pair(0, 1);
        h.Pair(0, 1);  // the second pair must land on the quad after the first, drawn or not
        QuadsMesh m(4, 2);
        m.UpdateMeshWithFluidPlusNeighbours(h.fluid, 6);
        EXPECT_EQ(!Collapsed(m, 2), c.pair0Drawn) << c.name;
        EXPECT_EQ(!Collapsed(m, 3), c.pair0Drawn) << c.name;
        EXPECT_EQ(Collapsed(m, 1), c.neighboursOf1 < 2) << c.name;  // lonely particles draw no blob
    }
}

TEST_F(QuadsMeshTest, DrawEachParticleDrawsEveryNthSlotWithTheSpriteRenderersMinimum) {
    HandFluid h(10);
    for (int i = 0; i < 10; ++i) h.Set(i, {(float)i * 10, 0}, 0);
    Skin skin;
    skin.drawEachParticle = 3;
    skin.particleRadius = 2;
    QuadsMesh m(10, 0);
    m.UpdateMeshWithFluid(h.fluid, skin);
    // Slots 0, 3, 6 and 9 are drawn, even with no neighbours. A drawn particle keeps the quad of
    // its own slot; the quads are not packed together.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(!Collapsed(m, i), i % 3 == 0) << "slot " << i;
    EXPECT_EQ(Center(m, 3), (Vec2{30, 0}));
    EXPECT_FLOAT_EQ(HalfSize(m, 3), 2);
}

TEST_F(QuadsMeshTest, NeighbourCountHueFollowsTheCountInBothNeighbourModes) {
    // Start hue 0, 30 degrees per neighbour: 13 neighbours -> (390 mod 360) / 360.
    HandFluid h(2);
    h.Set(0, {0, 0}, 13);
    Skin skin;
    skin.spriteColors = {{1, 0, 0, 1}};
    skin.neigboursHueMultiplicator = 30;
    skin.neigboursCountRadiusK = 13;
    QuadsMesh a(2, 0), b(2, 0);
    a.UpdateMeshWithNeghboursCountColor(h.fluid, skin);
    b.UpdateMeshWithNeghboursCountColorAndRadius(h.fluid, skin);
    EXPECT_NEAR(Hue(a.colors[0]), 30.0f / 360.0f, 1e-5f);
    EXPECT_NEAR(Hue(b.colors[3]), 30.0f / 360.0f, 1e-5f);
    EXPECT_FLOAT_EQ(HalfSize(b, 0), skin.particleRadius);  // count == K gives the full radius

    // A start hue that pushes past a full turn wraps instead of failing the conversion.
    skin.neigboursStartHue = 350;
    a.UpdateMeshWithNeghboursCountColor(h.fluid, skin);
    // 350 + 13 × 30 = 740 degrees, which is 20 after two full turns.
    EXPECT_NEAR(Hue(a.colors[0]), 20.0f / 360.0f, 1e-5f);
}

TEST_F(QuadsMeshTest, ColourModesTable) {
    HandFluid h(4);
    h.Set(0, {0, 10}, 5, {3, 4});   // straight up: 90 degrees from (1, 0); speed 5
    h.Set(1, {10, 0}, 5, {0, 0});   // on the x axis
    h.Set(2, {0, -10}, 5, {0, 0});  // straight down
    Skin skin;
    skin.spriteColors = {{1, 0, 0, 1}, {0, 0, 1, 1}};  // hues 0 and 2/3, full saturation and value
    skin.neigboursHueMultiplicator = 10;
    struct Case {
        const char* name;
        // The pointer type picks the UpdateMeshWithColors overload without a palette, the hue
        // sweep; the one with a third argument cycles a palette instead.
        void (QuadsMesh::*update)(const Fluid&, const Skin&);
        int slot;
        float hue;
    };
    // The sweep runs from hue 0 to hue 240 degrees by slot over particle count, so slot 1 of 3
    // gets 240 / 3 = 80. The velocity row uses the length of (3, 4), which is 5.
    const Case cases[] = {
        {"radial, above: -90 + 180", &QuadsMesh::UpdateMeshWithRadialColors, 0, 90.0f / 360},
        {"radial, on the axis", &QuadsMesh::UpdateMeshWithRadialColors, 1, 0},
        {"radial, below: +90", &QuadsMesh::UpdateMeshWithRadialColors, 2, 90.0f / 360},
        {"velocity: 5 × 10 degrees", &QuadsMesh::UpdateMeshWithVecolicyColor, 0, 50.0f / 360},
        {"hue sweep, first slot", &QuadsMesh::UpdateMeshWithColors, 0, 0},
        {"hue sweep, slot 1 of 3", &QuadsMesh::UpdateMeshWithColors, 1, 80.0f / 360},
        // sin(-90 / 360) in radians: d = round((sin(-0.25) + 1) × 180) = 135; 135 × 10 mod 360 = 270.
        {"position, above", &QuadsMesh::UpdateMeshWithPositionColor, 0, 270.0f / 360},
    };
    for (const Case& c : cases) {
        QuadsMesh m(4, 0);
        (m.*c.update)(h.fluid, skin);
        EXPECT_NEAR(Hue(m.colors[(size_t)(4 * c.slot)]), c.hue, 1e-4f) << c.name;
        // First and last corner agree, so the particle has one flat colour and no gradient.
        EXPECT_EQ(m.colors[(size_t)(4 * c.slot)], m.colors[(size_t)(4 * c.slot + 3)]) << c.name;
    }
}

TEST_F(QuadsMeshTest, PaletteModeCyclesThePaletteBySlot) {
    HandFluid h(5);
    for (int i = 0; i < 5; ++i) h.Set(i, {(float)i, 0}, 0);
    Skin skin;
    skin.spriteColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    QuadsMesh m(5, 0);
    m.UpdateMeshWithColors(h.fluid, skin, skin.spriteColors);
    // The colour index is the slot modulo the palette size: with two colours, slot 2 wraps to the
    // first and slot 3 takes the second.
    EXPECT_EQ(m.colors[4 * 2], skin.spriteColors[0]);
    EXPECT_EQ(m.colors[4 * 3 + 1], skin.spriteColors[1]);
}

TEST_F(QuadsMeshTest, AnimatedScaleAndRotationFollowTimeAndNeighbours) {
    HandFluid h(1);
    h.Set(0, {10, 10}, 4);
    Skin skin;
    skin.particleRadius = 2;
    skin.animateScale = true;
    skin.scaleFreq = 1;
    skin.scaleAmp = 0.5f;
    skin.neigboursCountRadiusK = 8;
    skin.animateRotation = true;
    skin.rotationSpeed = 90;
    Time::time = 1;  // sin(1) pulse; quarter turn per second
    QuadsMesh m(1, 0);
    m.UpdateMeshWithFluid(h.fluid, skin);
    // Four neighbours out of K = 8 halve the radius of 2 to 1, and the pulse 1 + 0.5 × sin(1) then
    // scales it to about 1.42.
    float r = (std::sin(1.0f) * 0.5f + 1) * (2 * (4.0f / 8));
    // Turned by 90 degrees about the particle: the lower-left corner goes to the lower right.
    EXPECT_NEAR(m.vertices[0].x, 10 + r, 1e-4f);
    EXPECT_NEAR(m.vertices[0].y, 10 - r, 1e-4f);
}

TEST_F(QuadsMeshTest, UpdatesReuseTheMeshStorage) {
    auto cloud = DiscCloud({0, 0}, 30, 3);
    Fluid fluid;
    FillFluid(fluid, 5000, cloud);
    QuadsMesh m(5000, 2);
    m.UpdateMeshWithFluidPlusNeighbours(fluid, 6);
    // Taken after the first update, so the buffers are already in use. Equal addresses after
    // further updates in two modes show that the arrays are refilled in place and not reallocated.
    const Vec3* vertices = m.mesh->vertices().data();
    const ColorF* colors = m.mesh->colors().data();
    Skin skin;
    skin.spriteColors = {{1, 0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        m.UpdateMeshWithFluidPlusNeighbours(fluid, 6);
        m.UpdateMeshWithRadialColors(fluid, skin);
    }
    EXPECT_EQ(m.mesh->vertices().data(), vertices);
    EXPECT_EQ(m.mesh->colors().data(), colors);
}

TEST(ColorHSVTest, ConversionsTable) {
    struct Case {
        ColorF rgb;
        float h, s, v;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{0, 1, 0, 1}, 1.0f / 3, 1, 1},
        {{0, 0, 1, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
        {{0, 0, 0, 1}, 0, 0, 0},
        {{0.2f, 0.4f, 0.8f, 1}, 0.6111111f, 0.75f, 0.8f},
    };
    // For the last row the maximum is 0.8 and the spread 0.6, so s = 0.6 / 0.8 = 0.75 and h = (4 +
    // (0.2 - 0.4) / 0.6) / 6 = 0.6111. Greys and black have no hue and report 0, yet still convert
    // back.
    for (const Case& c : cases) {
        float h, s, v;
        ColorHSV::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        ColorF back = ColorHSV::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
    // Hues wrap: a turn and a quarter is a quarter; just below a full turn is still red.
    EXPECT_EQ(ColorHSV::HSVToRGB(1.25f, 1, 1), ColorHSV::HSVToRGB(0.25f, 1, 1));
    // The largest float below 1 falls in the last sixth of the circle, where blue has almost faded
    // out, hence the slightly wider tolerance on blue.
    ColorF nearlyRed = ColorHSV::HSVToRGB(0.99999994f, 1, 1);
    EXPECT_NEAR(nearlyRed.r, 1, 1e-5f);
    EXPECT_NEAR(nearlyRed.b, 0, 1e-4f);
}

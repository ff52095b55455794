// Collider export into the native shape space: what the liquid meets is checked by pushing particles
// against the exported shapes with the native pass, so the tests see world placement, scale and winding
// as the solver does.

#include <cmath>
#include <string>
#include "FluidTest.h"
#include "common/UtilsGeometry.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/FluidCollider.h"
#include "fluid/Ground.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Native push-out distance (the parameter block's r) used by every test here.
constexpr float kR = 1;

FluidParticle ParticleAt(Vec2 p, int slot = 0) {
    FluidParticle q{};
    q.pos = q.prevPos = FluidVec2{p.x, p.y};
    q.index = static_cast<uint16_t>(slot);
    return q;
}

Vec2 PosOf(const FluidParticle& p) { return {p.pos.x, p.pos.y}; }

// One native pass over the particles; returns how many contacts `body` recorded.
int Resolve(std::vector<FluidParticle>& particles, ShapeSpaceBody* body) {
    FluidSimulationPars pars{};
    pars.r = kR;
    pars.capacity = static_cast<int32_t>(particles.size());
    FluidPlugin::ResolveFluidShapeSpaceCollisions(particles.data(), (int32_t)particles.size(), &pars, 0);
    return FluidPlugin::GetCollidedBodyParticles(body, nullptr);
}

// Local point -> world for an object at `pos`, turned `deg` about z (scale already applied).
Vec2 ToWorld(Vec2 local, Vec2 pos, float deg) {
    const float a = deg * kDeg2Rad;
    return pos + Vec2{local.x * std::cos(a) - local.y * std::sin(a), local.x * std::sin(a) + local.y * std::cos(a)};
}

} // namespace

class ChipmunkColliderTest : public FluidTest {
protected:
    void SetUp() override {
        FluidTest::SetUp();
        FluidPlugin::RecreateShapeSpace();
    }

    // An inactive object so the test sets the colliders up before the exporter's first enable.
    static GameObject* Object(Vec2 pos, float deg, Vec3 scale) {
        GameObject* o = GameObject::Create("Piece");
        o->SetActive(false);
        o->transform()->SetPosition({pos.x, pos.y, 0});
        o->transform()->SetEulerAngles({0, 0, deg});
        o->transform()->SetLocalScale(scale);
        return o;
    }
};

struct PolygonCase {
    const char* name;
    bool counterClockwiseOutline;
    Vec3 scale;
    float deg;
};

class PolygonExportTest : public ChipmunkColliderTest, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(PolygonExportTest, TrianglesAreClockwiseAndSitWhereTheScaledTurnedOutlineIs) {
    const PolygonCase& c = GetParam();
    const Vec2 pos{50, 20};
    GameObject* o = Object(pos, c.deg, c.scale);
    // An L shape, so ear clipping has a reflex corner to work around.
    std::vector<Vec2> outline{{-10, -10}, {-10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, -10}};
    if (c.counterClockwiseOutline) std::reverse(outline.begin(), outline.end());
    o->AddComponent<PolygonCollider2D>()->SetPoints(outline);
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    ASSERT_NE(exporter->body(), nullptr);

    // The thinning keeps all six corners of the L: four triangles.
    ASSERT_EQ(exporter->gizmoPolygons().size(), 4u);
    float area = 0;
    for (const auto& t : exporter->gizmoPolygons()) {
        ASSERT_EQ(t.polygon.size(), 3u);
        // The gizmo is unscaled; the exported triangle is the gizmo times the scale.
        Vec3 s[3];
        for (int i = 0; i < 3; ++i) s[i] = Vec3{t.polygon[i].x * c.scale.x, t.polygon[i].y * c.scale.y, 0};
        EXPECT_TRUE(Utils::IsClockwise(s[0], s[1], s[2])) << c.name;
        area += Utils::CalcPolygonArea(s[0].xy(), s[1].xy(), s[2].xy());
    }
    EXPECT_NEAR(area, 300 * std::fabs(c.scale.x * c.scale.y), 1e-2f);

    // A particle half a radius outside the scaled right face of the lower arm ends a radius outside it.
    const float sx = c.scale.x, sy = c.scale.y;
    const float faceX = 10 * std::fabs(sx);
    const Vec2 localIn{(faceX + 0.5f * kR) * (sx < 0 ? -1.0f : 1.0f), -5 * sy};
    const Vec2 localOut{(faceX + kR) * (sx < 0 ? -1.0f : 1.0f), -5 * sy};
    std::vector<FluidParticle> particles{ParticleAt(ToWorld(localIn, pos, c.deg))};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1) << c.name;
    const Vec2 expected = ToWorld(localOut, pos, c.deg);
    EXPECT_NEAR(PosOf(particles[0]).x, expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(PosOf(particles[0]).y, expected.y, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Outlines, PolygonExportTest,
                         ::testing::Values(PolygonCase{"clockwise", false, {1, 1, 1}, 0},
                                           PolygonCase{"counter-clockwise", true, {1, 1, 1}, 0},
                                           PolygonCase{"scaled and turned", false, {2, 0.5f, 1}, 30},
                                           PolygonCase{"ccw, scaled and turned", true, {1.5f, 3, 1}, -75},
                                           PolygonCase{"mirrored", false, {-2, 1, 1}, 90}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });

TEST_F(ChipmunkColliderTest, AnOutlineThatCannotBeCutIsReportedByNameAndExportsNothing) {
    std::vector<std::string> warnings;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    o->name = "Bow tie";
    // The outline crosses itself, so no ear can be cut.
    o->AddComponent<PolygonCollider2D>()->SetPoints({{-10, -10}, {10, 10}, {10, -10}, {-10, 10}});
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    Log::SetListener(nullptr);
    Log::SetQuiet(false);

    EXPECT_TRUE(exporter->gizmoPolygons().empty());
    EXPECT_TRUE(o->activeSelf()) << "the object stays as it was";
    // The engine's collider warns for itself; the export adds one line of its own.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.rfind("Bow tie: the collider outline cannot be cut", 0) == 0; }),
              1);
}

TEST_F(ChipmunkColliderTest, CircleRadiusTakesTheLargerScaleAndTheOffsetStaysUnscaled) {
    GameObject* o = Object({0, 0}, 0, {3, 1, 1});
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(2);
    circle->SetOffset({5, 0});
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    ASSERT_EQ(exporter->gizmoCircles().size(), 1u);
    EXPECT_FLOAT_EQ(exporter->gizmoCircles()[0].radius, 6);

    // Centre (5, 0), radius 6: 6.5 from the centre is half a radius outside. A scaled offset would put
    // the centre at (15, 0) and this point inside.
    std::vector<FluidParticle> particles{ParticleAt({11.5f, 0})};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1);
    EXPECT_NEAR(PosOf(particles[0]).x, 12, 1e-4f);
}

TEST_F(ChipmunkColliderTest, BoxIsExportedAtItsUnscaledSize) {
    GameObject* o = Object({0, 0}, 0, {2, 2, 1});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({10, 4});
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    ASSERT_EQ(exporter->gizmoPolygons().size(), 1u);
    EXPECT_EQ(exporter->gizmoPolygons()[0].polygon,
              (std::vector<Vec2>{{-5, -2}, {-5, 2}, {5, 2}, {5, -2}}));

    // Half a radius outside the unscaled right face (scaled, it would be deep inside).
    std::vector<FluidParticle> particles{ParticleAt({5.5f, 0})};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1);
    EXPECT_NEAR(PosOf(particles[0]).x, 6, 1e-4f);
}

TEST_F(ChipmunkColliderTest, TriggerCollidersRecordWithoutPushing) {
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(4);
    circle->SetIsTrigger(true);
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    std::vector<FluidParticle> particles{ParticleAt({1, 0})};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1);
    EXPECT_EQ(PosOf(particles[0]), (Vec2{1, 0}));
}

TEST_F(ChipmunkColliderTest, OwnerAddedShapesOnly) {
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    o->AddComponent<BoxCollider2D>()->SetSize({10, 10});
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    exporter->DoNotAddColliderShapes = true;
    o->SetActive(true);
    exporter->AddSegmentsShape({{0, 20, -1}, {10, 20, -1}, {10, 30, -1}}, 2, false);
    Frames(1);
    EXPECT_TRUE(exporter->gizmoPolygons().empty());
    ASSERT_EQ(exporter->gizmoLines().size(), 2u);
    EXPECT_EQ(exporter->gizmoLines()[1].a, (Vec2{10, 20}));
    EXPECT_EQ(exporter->gizmoLines()[1].b, (Vec2{10, 30}));

    // Inside the box: untouched, it was not exported. Half a unit above the first capsule (radius 2): pushed to 3.
    std::vector<FluidParticle> particles{ParticleAt({0, 0}, 0), ParticleAt({5, 22.5f}, 1)};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1);
    EXPECT_EQ(PosOf(particles[0]), (Vec2{0, 0}));
    EXPECT_NEAR(PosOf(particles[1]).y, 23, 1e-4f);
}

TEST_F(ChipmunkColliderTest, ShortPathsAndDegenerateOutlinesAddNothingButMakeTheBody) {
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {5, 5}});
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    exporter->AddSegmentsShape({{1, 1, 0}}, 1, false);
    Frames(1);
    EXPECT_NE(exporter->body(), nullptr);
    EXPECT_TRUE(exporter->gizmoPolygons().empty());
    EXPECT_TRUE(exporter->gizmoLines().empty());
}

TEST_F(ChipmunkColliderTest, InstantiatedCopiesExportTheirOwnBody) {
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    o->AddComponent<BoxCollider2D>();
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    GameObject* copy = GameObject::Instantiate(*o);
    auto* copied = copy->GetComponent<ChipmunkCollider>();
    EXPECT_EQ(copied->body(), nullptr);
    Frames(1);
    EXPECT_NE(copied->body(), nullptr);
    EXPECT_NE(copied->body(), exporter->body());
    EXPECT_EQ(copied->gizmoPolygons().size(), 1u);
}

// Which frames of a steady move get reported: the comparison is with the last report, not the last frame.
struct PoseCase {
    const char* name;
    Vec2 stepPerFrame;
    float degPerFrame;
    std::vector<int> reportedFrames;  // 1-based frames after the first report
};

class PoseUpdateTest : public ChipmunkColliderTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseUpdateTest, ReportsOnlyBeyondTheThresholds) {
    const PoseCase& c = GetParam();
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    o->AddComponent<BoxCollider2D>();
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    ASSERT_TRUE(exporter->reportedIsActive());  // the first frame reports the object becoming active

    std::vector<int> reported;
    Vec2 lastPos = exporter->reportedPosition();
    float lastRot = exporter->reportedRotation();
    for (int frame = 1; frame <= 9; ++frame) {
        const Vec3 p = o->transform()->position();
        o->transform()->SetPosition({p.x + c.stepPerFrame.x, p.y + c.stepPerFrame.y, 0});
        o->transform()->SetEulerAngles({0, 0, c.degPerFrame * (float)frame});
        Frames(1);
        if (exporter->reportedPosition() != lastPos || exporter->reportedRotation() != lastRot) {
            reported.push_back(frame);
            lastPos = exporter->reportedPosition();
            lastRot = exporter->reportedRotation();
        }
    }
    EXPECT_EQ(reported, c.reportedFrames) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PoseUpdateTest,
    ::testing::Values(PoseCase{"slow_move_every_third_frame", {0.005f, 0}, 0, {3, 6, 9}},
                      PoseCase{"diagonal_0_006_every_second_frame", {0.006f, 0.006f}, 0, {2, 4, 6, 8}},
                      PoseCase{"fast_move_every_frame", {0.02f, 0}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      // 0.4 degrees = 0.00698 rad a frame: over 0.01 rad after two frames.
                      PoseCase{"slow_turn_every_second_frame", {0, 0}, 0.4f, {2, 4, 6, 8}},
                      PoseCase{"still", {0, 0}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChipmunkColliderTest, DeactivationIsNotReportedBecauseTheExporterStopsRunning) {
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    o->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    Frames(1);
    o->SetActive(false);
    Frames(1);
    // The body keeps its last pose and active state until the space is recreated.
    EXPECT_TRUE(exporter->reportedIsActive());
    std::vector<FluidParticle> particles{ParticleAt({2.5f, 0})};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1);
}

TEST_F(ChipmunkColliderTest, CollidedParticlesOnlyWhileTheLiquidUsesTheShapeSpace) {
    Fluid* fluid = MakeFluid(Section(16));
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(10);
    circle->SetIsTrigger(true);
    auto* exporter = o->AddComponent<ChipmunkCollider>();
    o->SetActive(true);
    // Too far apart to be neighbours, so they stay where they are.
    fluid->AddParticle({5, 0}, {0, 0}, 0, false);
    fluid->AddParticle({60, 0}, {0, 0}, 0, false);
    fluid->AddParticle({-5, 0}, {0, 0}, 0, false);

    for (bool chipmunk : {false, true}) {
        fluid->ChipmunkCollisions = chipmunk;
        Frames(1);
        int count = -1;
        const std::vector<int32_t>& pids = exporter->GetCollidedParticles(count);
        if (!chipmunk) {
            EXPECT_EQ(count, 0);
            continue;
        }
        // The last half step's contacts: both particles inside the trigger, in slot order.
        ASSERT_EQ(count, 2);
        EXPECT_EQ(pids[0], 0);
        EXPECT_EQ(pids[1], 2);
    }
}

TEST_F(ChipmunkColliderTest, FluidColliderRemembersThePolygon) {
    GameObject* o = Object({0, 0}, 0, {1, 1, 1});
    auto* polygon = o->AddComponent<PolygonCollider2D>();
    auto* marker = o->AddComponent<FluidCollider>();
    o->SetActive(true);
    EXPECT_EQ(marker->polygon, polygon);
}

TEST_F(ChipmunkColliderTest, GroundGetsAShadowBehindItAndExportsItself) {
    std::vector<std::string> lines;
    Log::SetListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
    Log::SetDebug(true);  // "added shadow" is a diagnostic
    GameObject* level = GameObject::Create("Level");
    GameObject* o = Object({10, -40}, 0, {1, 1, 1});
    o->name = "Ground";
    o->transform()->SetParent(level->transform());
    o->AddComponent<PolygonCollider2D>()->SetPoints({{-50, -10}, {-50, 10}, {50, 10}, {50, -10}});
    o->AddComponent<MeshRenderer>();
    auto* ground = o->AddComponent<Ground>();
    ground->shadowOffset = {3, -4};
    ground->shadowMaterial = std::make_shared<Material>(nullptr);
    o->SetActive(true);
    Frames(2);
    Log::SetDebug(false);

    EXPECT_FLOAT_EQ(o->transform()->position().z, 22);
    ASSERT_EQ(level->transform()->childCount(), 2);
    GameObject* shadow = level->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(shadow->name, "shadow");
    EXPECT_EQ(shadow->transform()->position(), (Vec3{13, -44, 27}));
    EXPECT_EQ(shadow->GetComponent<PolygonCollider2D>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<Ground>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<ChipmunkCollider>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<MeshRenderer>()->sharedMaterial, ground->shadowMaterial);
    EXPECT_EQ(o->GetComponent<MeshRenderer>()->sharedMaterial, nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "added shadow"), lines.end());

    // The ground's own exporter, added by Ground, took the polygon.
    auto* exporter = o->GetComponent<ChipmunkCollider>();
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->gizmoPolygons().size(), 2u);
    // Only one ground piece reaches the shape space: the shadow's spot just beyond the ground is free.
    std::vector<FluidParticle> particles{ParticleAt({62.5f, -40}), ParticleAt({60.5f, -40}, 1)};
    EXPECT_EQ(Resolve(particles, exporter->body()), 1);
    EXPECT_EQ(PosOf(particles[0]), (Vec2{62.5f, -40}));
    EXPECT_NEAR(PosOf(particles[1]).x, 61, 1e-4f);
}

// The GPU liquid on Mesa's compute: removal bookkeeping, dispatch sizes, a dam break in a container
// against the native solver, run-to-run identity, and the kernel compiler's messages.

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "../../platform/physics/PhysicsTest.h"
#include "../../platform/render/OffscreenApp.h"
#include "fluid/Fluid.h"
#include "fluid/FluidGPU.h"
#include "platform/render/Camera.h"
#include "platform/render/ComputeShader.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"
#include "rendering/LevelShape.h"

namespace {

// 270 × 480 pixels showing 320 × 568 world units, as the game's camera does.
class FluidGPUTest : public PhysicsTest {
protected:
    // A skip returns from SetUp at once and the test body does not run, but TearDown still does,
    // possibly without Graphics::Install or the camera.
    void SetUp() override {
        PhysicsTest::SetUp();
        if (!InitOffscreenApp(270, 480)) GTEST_SKIP() << "no GL context here";
        if (!ComputeShader::Supported()) GTEST_SKIP() << "no GL ES 3.1 compute here";
        Graphics::Install();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 284;
        camera->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override {
        Graphics::Shutdown();
        ComputeShader::ClearCache();
        PhysicsTest::TearDown();
    }

    // A liquid whose collision camera draws the Default layer; not yet enabled.
    FluidGPU* MakeFluid(int capacity) {
        // Both objects are left inactive. The liquid's object is switched off before the component
        // is added, so a test can still change capacity, gravity or iterations before
        // SetActive(true) starts it. A culling mask of 1 has just bit 0 set, which is the Default
        // layer.
        GameObject* cam = GameObject::Create("Collisions Camera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->depth = 1;
        c->cullingMask = 1;
        c->backgroundColor = {0, 0, 0, 0};
        cam->SetActive(false);
        GameObject* o = GameObject::Create("Liquid");
        o->SetActive(false);
        auto* f = o->AddComponent<FluidGPU>();
        f->simulationPars.capacity = capacity;
        f->iterations = 2;
        f->collisoinsCamera = c;
        return f;
    }
    static void Wall(const char* name, Vec2 at, Vec2 half) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition({at.x, at.y, 0});
        o->AddComponent<PolygonCollider2D>()->SetPoints({{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}});
        o->AddComponent<LevelShape>();
    }

    Camera* camera = nullptr;
};

// A dam break of this many particles from a block at the left of a container of inner faces
// x = ±60, floor y = -100; the liquid's own parameters are the shipped settings'.
constexpr int kDamCount = 1200;
constexpr float kLeft = -60, kRight = 60, kFloor = -100, kWallTop = 100;

// The side walls start at the underside of the floor, at y = -112, and the floor extends 12 units
// beyond each inner face. The corners therefore overlap and leave no gap for particles to slip
// through.
void Container() {
    auto wall = [](const char* name, Vec2 lo, Vec2 hi) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<PolygonCollider2D>()->SetPoints({{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}});
        o->AddComponent<LevelShape>();
    };
    wall("Floor", {kLeft - 12, kFloor - 12}, {kRight + 12, kFloor});
    wall("Left", {kLeft - 12, kFloor - 12}, {kLeft, kWallTop});
    wall("Right", {kRight, kFloor - 12}, {kRight + 12, kWallTop});
}

// Rows of 20 particles 2.8 apart from the container's lower left corner.
Vec2 DamSlot(int i) { return {kLeft + 2 + (float)(i % 20) * 2.8f, kFloor + 2 + (float)(i / 20) * 2.8f}; }

// The height and spread use percentiles instead of extremes, so a few splashed particles cannot
// decide the comparison between two solvers.
struct Pool {
    int count = 0, outside = 0;
    float meanY = 0, topY = 0;  // mean height and 90th percentile of the particles
    float spread = 0;           // from the 5th to the 95th percentile of x
};
// The position comes through a callable because the two solvers store different particle types.
// For 1200 particles the sorted indices are 1080 for topY, and 60 and 1140 for spread. An empty
// liquid skips the percentiles and leaves them at 0.
template <class PosOf> Pool Measure(int count, PosOf pos) {
    Pool p;
    p.count = count;
    std::vector<float> ys, xs;
    for (int i = 0; i < count; ++i) {
        const Vec2 at = pos(i);
        // The test is written as "not inside", so a NaN coordinate, which fails every comparison,
        // counts as outside. Particles may sink up to one unit into the floor or side walls.
        if (!(at.x > kLeft - 1 && at.x < kRight + 1 && at.y > kFloor - 1 && at.y < kWallTop)) ++p.outside;
        ys.push_back(at.y);
        xs.push_back(at.x);
        p.meanY += at.y / (float)count;
    }
    std::sort(ys.begin(), ys.end());
    std::sort(xs.begin(), xs.end());
    if (count > 0) {
        p.topY = ys[(size_t)count * 9 / 10];
        p.spread = xs[(size_t)count * 95 / 100] - xs[(size_t)count * 5 / 100];
    }
    return p;
}

// Activates the liquid before adding particles. The block has 1200 / 20 = 60 rows: it spans x from
// -58 to -4.8 and y from -98 to 67.2, so it fills the left half of the container and stays below
// the wall tops at 100.
FluidGPU* DamBreak(FluidGPU* f) {
    // This replaces the whole parameter set, including the capacity given to MakeFluid. The values
    // are positional, so their order must follow the declaration of the struct; the last pair is
    // gravity.
    f->simulationPars = {kDamCount, 0.15f, 8, 8, 0.5f, 20, 80, 3, 1, {0, -12}};
    f->iterations = 4;
    f->gameObject()->SetActive(true);
    for (int i = 0; i < kDamCount; ++i) f->AddParticle(DamSlot(i), {0, 0}, 0);
    return f;
}

TEST_F(FluidGPUTest, ParticleKernelsRunOneGroupPerSixteenParticlesPlusOne) {
    FluidGPU* f = MakeFluid(40000);
    // The expected value is count / 16 + 1 in integer arithmetic: 15 / 16 + 1 = 1, 16 / 16 + 1 = 2
    // and 20000 / 16 + 1 = 1251. Setting particlesCount directly is enough here because the liquid
    // has not been activated.
    for (auto [count, groups] : {std::pair{0, 1}, {15, 1}, {16, 2}, {20000, 1251}}) {
        f->particlesCount = count;
        EXPECT_EQ(f->ParticleGroups(), groups) << count << " particles";
    }
    // With no particles the frame still dispatches every kernel without an error.
    f->particlesCount = 0;
    f->gameObject()->SetActive(true);
    ASSERT_TRUE(f->running());
    int errors = 0;
    // The listener captures a local by reference, so it has to be removed before the test returns.
    Log::SetListener([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    Frames(2);
    Log::SetListener(nullptr);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(f->particlesCount, 0);
}

// Nothing here assigns the liquid's view. The raw image is in the scene before DamBreak activates
// the liquid, and the test expects the liquid to have found it by itself.
TEST_F(FluidGPUTest, ARawImageOfTheSceneShowsTheLiquidsRenderTexture) {
    camera->backgroundColor = {1, 1, 1, 1};
    UiRenderer::Install();
    GameObject* canvas = GameObject::Create("View");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* image = GameObject::Create("Liquid view");
    auto* rect = image->AddComponent<RectTransform>();
    image->transform()->SetParent(canvas->transform(), false);
    // Anchors at opposite corners with a zero size delta stretch the image over the whole canvas,
    // so a world point and its pixel on the screen line up.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    RawImage* view = image->AddComponent<RawImage>();
    Container();
    FluidGPU* f = DamBreak(MakeFluid(kDamCount));
    ASSERT_TRUE(f->running());
    ASSERT_EQ(f->view, view);
    EXPECT_EQ(view->texture.renderTexture, f->renderTexture.get());
    Frames(3);
    // The only thing that draws the particles is the raw image: blue where the block of liquid is, white
    // above it.
    auto at = [&](Vec2 world) {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        const auto p = Screenshot::ReadPixels((int)s.x, (int)s.y, 1, 1);
        return ColorF{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    };
    // Slot 610 is row 30, column 10, at (-30, -14), well inside the block. Blue is compared with
    // red because the white background also has full blue; on white the difference would be 0.
    const ColorF liquid = at(DamSlot(kDamCount / 2 + 10));
    EXPECT_GT(liquid.b - liquid.r, 0.3f) << liquid.r << " " << liquid.g << " " << liquid.b;
    const ColorF above = at({0, kWallTop - 5});
    EXPECT_GT(above.r, 0.95f);
    UiRenderer::Shutdown();
}

TEST_F(FluidGPUTest, QueuedRemovalsFillFromTheHighestSlotDown) {
    FluidGPU* f = MakeFluid(16);
    f->gameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i) f->AddParticle({(float)i, 0}, {0, 0}, 0);
    f->RemoveParticle(3);
    f->RemoveParticle(7);
    f->RemoveParticle(3);  // queued twice: removed once
    EXPECT_EQ(f->particlesCount, 10) << "removal waits for the next frame";
    // Working down from the highest slot keeps a queued particle from being used as a filler. If 3
    // and 9 were queued and 3 went first, particle 9 would move into slot 3 and survive its own
    // removal.
    f->ApplyRemovals();
    ASSERT_EQ(f->particlesCount, 8);
    EXPECT_EQ(f->particles[7].pos.x, 9) << "slot 7 takes particle 9";
    EXPECT_EQ(f->particles[3].pos.x, 8) << "then slot 3 takes particle 8";
    EXPECT_TRUE(f->particlesToRemove().empty());
}

TEST_F(FluidGPUTest, ParticlesLeavingTheViewByMoreThanTheMarginAreRemoved) {
    FluidGPU* f = MakeFluid(16);
    // Without gravity the three particles stay at the heights they are given. The view's edge is
    // at 284, so 49 and 51 units beyond it bracket the margin.
    f->simulationPars.gravity = {0, 0};
    f->gameObject()->SetActive(true);
    f->AddParticle({0, 0}, {0, 0}, 0);
    f->AddParticle({0, 284 + 49}, {0, 0}, 0);   // inside the margin
    f->AddParticle({0, -284 - 51}, {0, 0}, 0);  // beyond it
    Frames(1);
    // The first frame just queues index 2, and the count drops in the next one. Checking the queue
    // between the two frames shows which particle was chosen.
    EXPECT_EQ(f->particlesToRemove(), std::vector<int>{2});
    Frames(1);
    EXPECT_EQ(f->particlesCount, 2);
}

TEST_F(FluidGPUTest, DamBreakSettlesIntoAPoolLikeTheNativeSolvers) {
    Container();
    FluidGPU* f = DamBreak(MakeFluid(kDamCount));
    ASSERT_TRUE(f->running());
    Frames(300);
    const Pool gpu = Measure(f->particlesCount, [&](int i) { return f->particles[(size_t)i].pos; });
    EXPECT_EQ(gpu.count, kDamCount);
    EXPECT_EQ(gpu.outside, 0);
    // The GPU figures are already copied into a Pool, so the liquid can be switched off and does
    // not run alongside the native one.
    f->gameObject()->SetActive(false);

    // The native solver on the same block, container and parameters.
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    // The section is a copy, so it stays valid when Settings::Set replaces the tree it came from.
    nlohmann::json section = Settings::Root()["fluid"];
    section["capacity"] = kDamCount;
    Settings::Set({{"fluid", section}});
    Fluid* native = GameObject::Create("Native liquid")->AddComponent<Fluid>();
    ASSERT_TRUE(native->enabled());
    for (int i = 0; i < kDamCount; ++i) native->AddParticle(DamSlot(i), {0, 0}, 0, false);
    Frames(300);
    const Pool cpu = Measure(native->particlesCount, [&](int i) { const FluidVec2 p = native->particles[(size_t)i].pos; return Vec2{p.x, p.y}; });
    // Cleared ahead of the next assertion, which can leave the test early.
    Settings::Set(nlohmann::json::object());
    ASSERT_EQ(cpu.outside, 0);
    // Within a tenth of the native pool's mean height and 90th-percentile height over the floor, and of
    // its spread (the block starts against the left wall, so a pool that has not run out falls short).
    EXPECT_NEAR(gpu.meanY - kFloor, cpu.meanY - kFloor, 0.1f * (cpu.meanY - kFloor));
    EXPECT_NEAR(gpu.topY - kFloor, cpu.topY - kFloor, 0.1f * (cpu.topY - kFloor));
    EXPECT_NEAR(gpu.spread, cpu.spread, 0.1f * cpu.spread);
    // An absolute check beside the relative ones, which would also pass if both solvers failed to
    // flow. The untouched block has a spread of 18 columns * 2.8 = 50.4, far below the 96 required
    // here.
    EXPECT_GT(gpu.spread, 0.8f * (kRight - kLeft));
}

TEST_F(FluidGPUTest, TwoRunsGiveIdenticalPositions) {
    Container();
    FluidGPU* a = DamBreak(MakeFluid(kDamCount));
    Frames(30);
    // The positions are copied out before the second run. The range ends at particlesCount so that
    // unused slots are left out of the comparison.
    std::vector<FluidGPU::GPUParticle> first(a->particles.begin(), a->particles.begin() + a->particlesCount);
    // The first liquid is switched off so that the second runs alone, in the same container and
    // from the same block. The positions are then compared exactly, with no tolerance.
    a->gameObject()->SetActive(false);
    FluidGPU* b = DamBreak(MakeFluid(kDamCount));
    Frames(30);
    ASSERT_EQ(b->particlesCount, (int)first.size());
    int differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differing += first[i].pos.x != b->particles[i].pos.x || first[i].pos.y != b->particles[i].pos.y;
    EXPECT_EQ(differing, 0);
}

TEST(ComputeShaderSource, KernelErrorsNameTheFileAndKernel) {
    std::string error;
    // Source errors are found while the text is split into kernels, before Compile. Lines count
    // from 1, and each failure replaces the previous message instead of adding to it.
    EXPECT_FALSE(ComputeShader::FromSource("k.glsl", "void main() {}\n", &error));
    EXPECT_EQ(error, "k.glsl:1: code outside #common or #kernel");
    EXPECT_FALSE(ComputeShader::FromSource("k.glsl", "#kernel a\n#kernel a\n", &error));
    EXPECT_EQ(error, "k.glsl:2: kernel \"a\" is defined twice");
}

TEST_F(FluidGPUTest, CompileErrorNamesFileKernelAndDriverLog) {
    std::string error;
    auto shader = ComputeShader::FromSource("broken.glsl",
                                            "#kernel fine\nlayout(local_size_x = 1) in;\nvoid main() {}\n"
                                            "#kernel broken\nlayout(local_size_x = 1) in;\nvoid main() { undeclared = 1; }\n",
                                            &error);
    // The bad statement does not stop FromSource, which checks just the layout of the kernels; the
    // driver sees the code in Compile.
    ASSERT_TRUE(shader) << error;
    std::vector<std::string> logged;
    Log::SetListener([&](LogLevel, const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(shader->Compile(&error));
    EXPECT_EQ(shader->FindKernel("missing"), -1);
    Log::SetListener(nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("broken.glsl kernel broken: ", 0), 0u) << error;
    EXPECT_NE(error.find("undeclared"), std::string::npos) << "the driver's log: " << error;
    // One line comes from the failed compile and one from the lookup of the missing kernel, in
    // that order. Both calls must stay between the two SetListener calls.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("broken.glsl: no kernel \"missing\""), std::string::npos) << logged[1];
    // Dispatch fails for the whole shader after a failed compile, even though one of its two
    // kernels is valid. The listener is already gone, so anything logged here is not counted.
    EXPECT_FALSE(shader->Dispatch(0, 1, 1, 1));
}

} // namespace

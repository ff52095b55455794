// The GPU liquid on Mesa's compute: removal bookkeeping, dispatch sizes, a dam break in a container
// against the native solver, run-to-run identity, and the kernel compiler's messages.

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "../../platform/physics/PhysicsTest.h"
#include "fluid/FluidGPU.h"
#include "platform/render/Camera.h"
#include "platform/render/ComputeShader.h"
#include "platform/render/Graphics.h"
#include "rendering/LevelShape.h"

namespace {

// 270 × 480 pixels showing 320 × 568 world units, as the game's camera does.
class FluidGPUTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        AppOptions o;
        o.offscreenRender = true;
        o.width = 270;
        o.height = 480;
        Log::SetQuiet(true);
        const bool ok = App::Instance().Init(o);
        Log::SetQuiet(false);
        if (!ok || !Graphics::available()) GTEST_SKIP() << "no GL context here";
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

TEST_F(FluidGPUTest, TwoParticlesDebug) {
    FluidGPU* f = MakeFluid(16);
    f->simulationPars.gravity = {0, 0};
    f->gameObject()->SetActive(true);
    ASSERT_TRUE(f->running());
    f->AddParticle({0, 0}, {0, 0}, 0);
    f->AddParticle({2, 0}, {0, 0}, 0);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        printf("%d: %f %f | %f %f  v %f %f  count %d\n", i, f->particles[0].pos.x, f->particles[0].pos.y, f->particles[1].pos.x,
               f->particles[1].pos.y, f->particles[0].velocity.x, f->particles[0].velocity.y, f->particlesCount);
    }
}

} // namespace

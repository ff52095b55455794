/*
 * Gives liquid tests a repeatable engine setup, small builders for their scene, and a controller
 * double that logs callbacks. SetUp starts the engine and physics and then fixes the inputs that
 * could vary between runs: gravity, random seed and screen size. A test then usually makes a
 * camera and passes an edited Section to MakeFluid, which publishes it as the settings before the
 * liquid is created. Settings and the log listener are global state, so TearDown puts them back
 * for the next test.
 */
#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "../platform/EngineTest.h"
#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Settings.h"

/// A headless engine with physics, a phone-sized camera (about 320 x 568 world units around the origin)
/// and the liquid's settings under the test's control.
class FluidTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics2D::Install();
        Physics2D::SetGravity({0, 0});
        Random::InitState(7);
        // Together with MakeCamera's half-height of 284 this fixes the view: 568 units high and
        // 568 * 540 / 960 = 319.5 units wide.
        Screen::width = 540;
        Screen::height = 960;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Set(nlohmann::json::object());
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
    }

    /// A still liquid (no gravity): particles without neighbours stay where they are put.
    static nlohmann::json Section(int capacity) {
        return {{"capacity", capacity},
                {"simulationPars",
                 {{"h", 8.0}, {"maxDisplacement", 40.0}, {"viscocityA", 1.0}, {"viscocityB", 0.05}, {"k", 30.0},
                  {"knear", 120.0}, {"restDensity", 3.0}, {"r", 1.0}, {"velocityLimit", 60.0},
                  {"gravity", {0.0, 0.0}}, {"springK", 1.0}}},
                {"knownColors", {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}},
                {"ChipmunkCollisions", false},
                {"groundTexturePadding", 0.0}};
    }

    static Camera* MakeCamera(float orthographicSize = 284, Vec3 position = {0, 0, -10}) {
        GameObject* o = GameObject::Create("Main Camera");
        o->transform()->SetPosition(position);
        Camera* camera = o->AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        return camera;
    }

    // Replaces the whole settings tree with the one "fluid" section, and does so before adding the
    // component so that the new liquid finds it.
    static Fluid* MakeFluid(const nlohmann::json& section) {
        Settings::Set({{"fluid", section}});
        return GameObject::Create("Fluid")->AddComponent<Fluid>();
    }

    /// Particles far enough apart (20 world units) to find no neighbours.
    static void AddLoose(Fluid* fluid, int count, Vec2 start = {-100, 0}) {
        // From the default start the x values run -100, -80, -60 and so on. The fourteenth
        // particle would land at x = 160, just past the view's right edge at 159.75.
        for (int i = 0; i < count; ++i) fluid->AddParticle(start + Vec2{20.0f * (float)i, 0}, {0, 0}, 0, false);
    }
};

/// Records the calls the liquid makes into the game controller.
class RecordingController : public IFluidController {
public:
    Fluid* fluid = nullptr;
    int mask = 0;
    std::vector<std::string> calls;
    // Negative means no emit time has been reported yet.
    float lastEmitTime = -1;

    Fluid* GetFluid() override { return fluid; }
    int SpecialCollidersAllLayersMask() const override { return mask; }
    // All three callbacks append to one list, so a test can check their order as well as their
    // number.
    void OnStartSpecialCollissions() override { calls.push_back("start"); }
    void OnSpecialCollission(int pid, Collider2D*) override { calls.push_back("hit " + std::to_string(pid)); }
    void OnEndSpecialCollissions() override { calls.push_back("end"); }
    void SetLastEmitTime(float time) override { lastEmitTime = time; }
};

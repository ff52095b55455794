/*
 * Plays the sandbox scene with scripted key presses and checks the pour, the skin and mode
 * switches and the reset. The script is handed to the app as its input source before the scene
 * loads, and the test then advances in blocks of frames that end just before or just after a
 * scripted key.
 */
#include "../platform/EngineTest.h"
#include "app/GameApp.h"
#include "platform/engine/EngineContext.h"
#include "app/SandboxController.h"
#include "fluid/Fluid.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"

namespace {
// Presses the sandbox keys on chosen frames, as a player would.
class KeyScript : public InputSource {
public:
    std::vector<std::pair<int, KeyCode>> keys;  // frame, key
    // The whole list is scanned on every poll, so entries need no order and several keys may share
    // a frame.
    void Poll(int frame) override {
        for (auto [f, k] : keys)
            if (f == frame) Input::PushKey(k);
    }
};

// The game's engine parts instead of EngineTest's bare scene layer.
class SandboxSceneTest : public EngineTest {
protected:
    void SetUp() override {
        ResetEngine();
        std::string error;
        ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
        GameApp::InstallEngine();
    }
    void TearDown() override {
        // The context is reset before the base class tears down its own part.
        EngineContext::Reset();
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(SandboxSceneTest, TheTapFillsTheContainerAndTheKeysSwitchSkinModeAndReset) {
    KeyScript script;
    script.keys = {{301, KeyCode::S}, {302, KeyCode::C}, {400, KeyCode::R}};
    App::Instance().SetInputSource(&script);
    AsyncOperation op = SceneManager::LoadSceneAsync("Sandbox");
    // Stops one frame short of the first key, so the checks below see the untouched starting
    // state.
    Frames(300);
    ASSERT_TRUE(op.error().empty()) << op.error();
    Fluid* fluid = GameObject::FindObjectOfType<Fluid>();
    SandboxController* sandbox = GameObject::FindObjectOfType<SandboxController>();
    ASSERT_TRUE(fluid && sandbox);
    EXPECT_GT(sandbox->skinCount(), 1);
    EXPECT_EQ(sandbox->currentSkin(), 0);
    // About 4.5 s of pouring at 150 a second.
    EXPECT_GT(fluid->particlesCount, 500);
    int inContainer = 0;
    for (int i = 0; i < fluid->particlesCount; ++i) {
        const FluidParticle& p = fluid->particles[i];
        if (!p.freezed && p.pos.x > -106 && p.pos.x < 106 && p.pos.y > -197 && p.pos.y < -40) ++inContainer;
    }
    EXPECT_GT(inContainer, fluid->particlesCount / 2) << "the pour lands in the container";

    // Covers frames 301 and 302: S moves the skin from 0 to 1 and C turns the collisions on.
    Frames(2);
    EXPECT_EQ(sandbox->currentSkin(), 1);
    EXPECT_TRUE(fluid->ChipmunkCollisions);
    // Ends at about frame 402, two frames after R. At 150 particles a second that is room for
    // about 5 new ones, well under 50.
    Frames(100);
    EXPECT_LT(fluid->particlesCount, 50) << "reset emptied the liquid; the tap goes on pouring";
    // The script is a local object, so the app must let go of its pointer before the test returns.
    App::Instance().SetInputSource(nullptr);
}

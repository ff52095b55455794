/*
 * Exercises the controls and screens around a level: HUD layout, touch filtering, explosion
 * effects, haptic pulses, the tutorial hint, the failed panel and the loading screen. Layout,
 * touch and hint are plain calculations, tested without an engine. The others build a few objects
 * and advance time with Frames, so their expected values depend on the number of frames run
 * between checks.
 */
#include <gtest/gtest.h>
#include "../platform/EngineTest.h"
#include "LevelTestFolder.h"
#include "level/EffectsManager.h"
#include "level/HUD.h"
#include "level/Haptic.h"
#include "level/LevelFailed.h"
#include "level/LoadingScene.h"
#include "level/TouchInput.h"
#include "level/Tutorial.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

TEST(HudLayoutTest, TallScreensMatchWidthAndMakeRoomAtTheTop) {
    // The camera size is 160 * height / width with a minimum of 284, which keeps at least 320
    // units visible across a portrait screen. For 1125 x 2436 that is 160 * 2.1653 = 346.45; for
    // 1920 x 1080 it would be 90, so the minimum applies.
    struct Case {
        int width, height;
        bool tall;
        float match, cameraSize, moveDown;
    } cases[] = {
        {1125, 2436, true, 0, 346.45f, -50}, // ratio 2.17
        {1080, 1920, false, 1, 284.44f, 0},  // ratio 1.78
                {1000, 1800, false, 1, 288, 0},      // exactly 1.8 is not tall
        {1920, 1080, false, 1, 284, 0},      // landscape keeps the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const HUD::ScreenLayout l = HUD::LayoutForScreen(c.width, c.height);
        EXPECT_EQ(l.tall, c.tall);
        EXPECT_EQ(l.canvasMatch, c.match);
        EXPECT_NEAR(l.cameraSize, c.cameraSize, 0.01);
        EXPECT_EQ(l.moveDownOffset.y, c.moveDown);
        EXPECT_EQ(l.moveDownOffset.x, 0);
    }
}

TEST(TouchInputTest, OnlyASingleFingerDraws) {
    using K = PointerEvent::Kind;
    // Outside the editor exactly one finger is accepted, so zero is refused as well as two. A
    // release with two touches means another finger is still down, and it is refused like the
    // rest. In the editor the count is ignored.
    struct Case {
        K kind;
        int touches;  // fingers on the screen as the event happened, a lifting one included
        bool editor, accepted;
    } cases[] = {
        {K::Press, 1, false, true},   {K::Drag, 1, false, true},    {K::Release, 1, false, true},
        {K::Press, 2, false, false},  {K::Drag, 2, false, false},   {K::Release, 2, false, false},
        {K::Press, 0, false, false},  {K::Press, 3, true, true},    {K::Drag, 2, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchInput::Accepts({c.kind, {}, c.touches}, c.editor), c.accepted)
            << (int)c.kind << " with " << c.touches << (c.editor ? " in the editor" : "");
}

class EffectsTest : public EngineTest {};

TEST_F(EffectsTest, ExplosionsBeyondThePoolShowNothing) {
    GameObject* pool = GameObject::Create("Effects");
    for (int i = 0; i < 2; ++i) {
        GameObject* e = GameObject::Create("Explosion");
        e->transform()->SetParent(pool->transform());
        auto* effect = e->AddComponent<ParticleEffect>();
        // An effect is finished after at most 0.1 s of emission plus 0.2 s of particle life. The
        // 40 frames below are more than enough to free both.
        effect->lifetime = {0.2f, 0.2f};
        effect->duration = 0.1f;
    }
    // Added last, because the manager already holds both effects as soon as it is created; the
    // children must exist by then.
    auto* manager = pool->AddComponent<EffectsManager>();
    ASSERT_EQ(manager->explosionEffects.size(), 2u);
    EXPECT_TRUE(manager->PlayExplosionAtPosition({10, 20, 0}));
    EXPECT_TRUE(manager->PlayExplosionAtPosition({-10, 0, 0}));
    EXPECT_FALSE(manager->PlayExplosionAtPosition({0, 0, 0})) << "every effect is busy";
    // The refused third call must not have moved an effect that is still playing.
    EXPECT_EQ(manager->explosionEffects[0]->transform()->position(), (Vec3{10, 20, 0}));
    Frames(40);
    EXPECT_TRUE(manager->PlayExplosionAtPosition({0, 0, 0})) << "a finished effect is taken again";
    GameObject::Destroy(pool);
    // Destruction needs a frame to take effect. The static Instance must then be cleared, or later
    // users would hold a dead manager.
    Frames(1);
    EXPECT_EQ(EffectsManager::Instance, nullptr);
}

class HapticTest : public EngineTest {};

TEST_F(HapticTest, PulsesAreRateLimitedAndFolded) {
    auto* haptic = GameObject::Create("Haptic")->AddComponent<Haptic>();
    // Every frame asks for two pulses: they are folded into one, delivered per 0.1 s gathered.
    for (int i = 0; i < 60; ++i) {
        haptic->TriggerHardHaptic();
        haptic->TriggerLightHaptic();
        Frames(1);
    }
    // Deliveries fall on frames 7, 13, 19, 25, 31, 37, 43, 49 and 55, which makes nine. The next
    // is due at frame 61, so the request still pending is delivered in the following wait.
    EXPECT_EQ(haptic->deliveredCount(), 9) << "the first after seven frames, then every six";
    Frames(30);
    EXPECT_EQ(haptic->deliveredCount(), 10) << "the last request is still delivered";
    Frames(30);
    EXPECT_EQ(haptic->deliveredCount(), 10) << "no request, no pulse";
}

TEST(TutorialTest, HintTracesItsPathAndRestsAtTheEnds) {
    Tutorial t;
    t.path = {{0, 0}, {100, 0}, {100, 50}};
    t.period = 2;
    EXPECT_EQ(t.PointAt(0.1f), (Vec2{0, 0}));
    EXPECT_EQ(t.PointAt(1.9f), (Vec2{100, 50}));
    // The path is 150 units long and is travelled in 1.2 s after a rest of 0.3 s. The corner lies
    // 100 units along, so it is reached at 0.3 + 0.8 = 1.1 s. Time is shared out by length: an
    // equal share per segment would put the corner at 0.9 s.
    const Vec2 mid = t.PointAt(0.3f + 1.2f * 100.0f / 150.0f);
    EXPECT_NEAR(mid.x, 100, 1e-3);
    EXPECT_NEAR(mid.y, 0, 1e-3);
    EXPECT_EQ(t.PointAt(2.1f), (Vec2{0, 0})) << "the loop starts again";
}

TEST_F(EffectsTest, TheFailedPanelPopsItsRestartControlInThroughItsAnimator) {
    GameObject* panel = GameObject::Create("LevelFailed");
    panel->AddComponent<RectTransform>();
    GameObject* restart = GameObject::Create("Restart");
    restart->transform()->SetParent(panel->transform(), false);
    restart->AddComponent<RectTransform>();
    restart->AddComponent<Image>();
    auto* failed = panel->AddComponent<LevelFailed>();
    failed->SetRestartControl(restart);
    // The test adds no animator itself; SetRestartControl has to supply it.
    ASSERT_TRUE(failed->restartButton) << "the control gets the standard animator";
    failed->Hide();
    Frames(1);
    // The second round shows that the animation restarts. The first one leaves the scale at 1, and
    // Show must bring it back to 0 before any frame has run.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        failed->Show();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(failed->restartButton->IsPlaying("restart_show"));
        EXPECT_EQ(restart->transform()->localScale().x, 0) << "it starts from nothing";
        Frames(18);
        EXPECT_GT(restart->transform()->localScale().x, 1) << "and overshoots";
        Frames(30);
        EXPECT_FALSE(failed->restartButton->IsPlaying());
        EXPECT_FLOAT_EQ(restart->transform()->localScale().x, 1);
        failed->Hide();
        EXPECT_FALSE(panel->activeSelf());
    }
}

class LoadingSceneTest : public EngineTest {
protected:
    // As a fixture member the folder is created before SetUp and destroyed after TearDown, so it
    // outlasts the engine in each test.
    LevelTestFolder folder;
};

TEST_F(LoadingSceneTest, TheBarFillsWithTheKitsStartThenTheMainSceneReplacesTheSplash) {
    // The builder must be registered before the loading screen asks for the scene by name. Its one
    // object, "Main", is what the test later looks for.
    SceneManager::RegisterBuilder("MasterScene", [](Scene& scene) { scene.CreateObject("Main"); });
    Scene* splash = SceneManager::CreateScene("Loading");
    SceneManager::SetActiveScene(splash);
    OrvexApp::init();  // the kit starts with the app, as the game's start-up does
    GameObject* bar = GameObject::Create("Bar");
    auto* loading = GameObject::Create("Loading")->AddComponent<LoadingScene>();
    loading->LoadingBar = bar;
    Frames(30);
    // After 30 frames the kit is at 0.5, and its half of the bar contributes 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(loading->fill(), 0.25f, 0.01f) << "half the bar is the kit's, which is half-way through its second";
    EXPECT_FLOAT_EQ(bar->transform()->localScale().x, loading->fill());
    const float minimum = loading->minimumSeconds;  // the component goes with its scene
    // Waits one frame at a time, for at most 90 more, and stops as soon as the main scene appears,
    // so the time checked below is close to the moment of the switch.
    for (int i = 0; i < 90 && !GameObject::Find("Main"); ++i) Frames(1);
    ASSERT_TRUE(GameObject::Find("Main")) << "the main scene opens once the kit is ready";
    EXPECT_GE(Time::time, minimum) << "the splash stays up for its minimum time";
    EXPECT_FALSE(GameObject::Find("Loading")) << "in place of the splash";
}

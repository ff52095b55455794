/*
 * Runs the fade routine, the sprite clone and the screen rectangle helper from Utils inside a live
 * scene. The fixture resets the engine context before and after each test and makes a new scene in
 * between. The fade tests move the clock themselves, start the routine and then let frames end one
 * at a time, because the fade changes alpha only at the end of a frame.
 */
#include <gtest/gtest.h>
#include "platform/engine/EngineContext.h"
#include "common/UtilsSprite.h"
#include "common/UtilsUi.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"

namespace {
class UtilsScene : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::Reset();
        scene = SceneManager::CreateScene("utils_test");
    }
    void TearDown() override { EngineContext::Reset(); }
    // One frame as the app runs it: the clock, the frame's routines, then the end-of-frame ones.
    void Frame(float dt) {
        // The clock moves first because the fade's step at the end of this frame depends on dt.
        Time::Advance(dt, 0);
        RoutineScheduler::ResumeFrame();
        RoutineScheduler::ResumeEndOfFrame();
    }
    Scene* scene = nullptr;
};

TEST_F(UtilsScene, FadeToChangesAtFrameEndsAndFinishesOnTheTarget) {
    Image image;
    image.color = {0.2f, 0.4f, 0.6f, 0};
    Time::Advance(1.0f / 60, 0);
    // Started during the frame's update: nothing changes until that frame has been drawn.
    auto id = RoutineScheduler::Start(Utils::FadeTo(&image, 1, 3.0f / 60), nullptr);
    EXPECT_EQ(image.color.a, 0);
    RoutineScheduler::ResumeEndOfFrame();
    // A fade of three frames from 0 to 1 adds a third at each frame end; the last one lands on
    // exactly 1, and the routine ends with it.
    EXPECT_NEAR(image.color.a, 1.0f / 3, 1e-5);
    Frame(1.0f / 60);
    EXPECT_NEAR(image.color.a, 2.0f / 3, 1e-5);
    EXPECT_TRUE(RoutineScheduler::IsRunning(id));
    Frame(1.0f / 60);
    EXPECT_EQ(image.color.a, 1);
    EXPECT_FALSE(RoutineScheduler::IsRunning(id));
    EXPECT_EQ(image.color.r, 0.2f);
    EXPECT_EQ(image.color.b, 0.6f);
}

TEST_F(UtilsScene, FadeToWithALongFrameSetsTheTargetExactly) {
    Image image;
    image.color.a = 1;
    // This frame is five times as long as the fade: unclamped, alpha would run to 1 - 0.75 * 5 =
    // -2.75.
    Time::Advance(0.5f, 0);
    auto id = RoutineScheduler::Start(Utils::FadeTo(&image, 0.25f, 0.1f), nullptr);
    RoutineScheduler::ResumeEndOfFrame();
    EXPECT_EQ(image.color.a, 0.25f);
    EXPECT_FALSE(RoutineScheduler::IsRunning(id));
}

TEST_F(UtilsScene, CreateSpriteCloneCopiesTheLookUnderTheParent) {
    GameObject* parent = GameObject::Create("parent", scene);
    parent->transform()->SetPosition({5, 5, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* source = GameObject::Create("coin", scene);
    source->transform()->SetPosition({1, 2, -3});
    auto* src = source->AddComponent<SpriteRenderer>();
    src->sprite = std::make_shared<Sprite>();
    src->drawMode = SpriteDrawMode::Sliced;
    src->tileMode = SpriteTileMode::Adaptive;
    src->size = {3, 4};
    src->color = {1, 0, 0, 1};
    src->SetEnabled(false);

    SpriteRenderer* clone = Utils::CreateSpriteClone(*src, parent->transform());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->gameObject()->name, "clone");
    EXPECT_EQ(clone->transform()->parent(), parent->transform());
    // Only z comes from the source; x and y drop to the parent's origin, and the unit local scale
    // lets the parent's 2 apply.
    EXPECT_EQ(clone->transform()->localPosition(), (Vec3{0, 0, -3}));
    EXPECT_EQ(clone->transform()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(clone->sprite, src->sprite);
    EXPECT_EQ(clone->drawMode, SpriteDrawMode::Sliced);
    EXPECT_EQ(clone->tileMode, SpriteTileMode::Adaptive);
    EXPECT_EQ(clone->size, (Vec2{3, 4}));
    EXPECT_FALSE(clone->enabled());
    EXPECT_EQ(clone->color, ColorF{});  // the tint is not part of the copy
}

TEST_F(UtilsScene, ScreenRectIsCentredOnTheWorldPosition) {
    GameObject* o = GameObject::Create("panel", scene);
    o->transform()->SetPosition({100, 50, 0});
    o->transform()->SetLocalScale({2, 0.5f, 1});
    // The size is scaled first, to 40 * 2 = 80 by 20 * 0.5 = 10, and then centred: the corner is
    // at 100 - 40 = 60 and 50 - 5 = 45.
    Rect r = Utils::GetScreenRect(*o->transform(), {40, 20});
    EXPECT_EQ(r, (Rect{60, 45, 80, 10}));
}
} // namespace

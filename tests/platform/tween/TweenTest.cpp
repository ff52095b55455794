/*
 * Checks tween timing and values on the fixed 1/60 s clock, mostly by exact frame number. A tween
 * made in the Update phase of frame N starts at time 0 in that frame, so one of D seconds ends on
 * frame N + 60·D. The tests queue the creation with AtFrame, run to a chosen frame and compare the
 * value there with the curve worked out by hand. They cover delays, easing, transforms, colours,
 * getters and setters, loops, pausing, pool growth and unscaled time.
 */
#include <cmath>
#include "TweenFixture.h"

TEST_F(TweenTest, DelayedCallFiresOneSecondOfFramesLater) {
    int fired = 0, times = 0;
    AtFrame(10, [&] { Tween::DelayedCall(1.0f, [&] { fired = Time::frameCount, ++times; }); });
    RunTo(69);
    EXPECT_EQ(times, 0);
    // Five frames past the call, so that a second firing would be counted.
    RunTo(75);
    EXPECT_EQ(fired, 70);  // 60 frames of 1/60 s after the frame that asked
    EXPECT_EQ(times, 1);
}

// Made on frame 10 with a 1 s delay, the tween starts on frame 70 and ends 30 frames later, on
// frame 100. It must run from the 4 written on frame 40, not from the 0 that value held when the
// tween was made.
TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    float value = 0;
    int completedAt = 0;
    AtFrame(10, [&] {
        Tween::To(value, 10.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::Linear).OnComplete([&] { completedAt = Time::frameCount; });
    });
    AtFrame(40, [&] { value = 4; });  // changed while the tween waits
    RunTo(70);
    EXPECT_EQ(value, 4.0f);  // started on frame 70, at its start value
    RunTo(71);
    EXPECT_NEAR(value, 4 + 6.0f / 30, 1e-5f);
    RunTo(99);
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completedAt, 0);
    RunTo(100);
    EXPECT_EQ(value, 10.0f);  // exactly, not through the curve
    EXPECT_EQ(completedAt, 100);
}

TEST_F(TweenTest, PopupContentScalesWithBackOvershoot) {
    GameObject* content = GameObject::Create("Content");
    float peak = 0;
    int peakFrame = 0;
    AtFrame(5, [&] {
        content->transform()->SetLocalScale({0, 0, 0});
        Tween::ScaleTo(content->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack, kBackOvershoot);
    });
    for (int f = 5; f <= 36; ++f) {
        RunTo(f);
        float s = content->transform()->localScale().x;
        // The strict comparison keeps the earliest frame of an equal peak.
        if (s > peak) peak = s, peakFrame = f;
    }
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    // 0.58 × 30 = 17.4, and the nearest whole frame is the 17th after the start.
    EXPECT_EQ(peakFrame, 5 + 17);  // 0.58 of 30 frames
    EXPECT_EQ(content->transform()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, TransformTweensMoveScaleAndRotate) {
    GameObject* o = GameObject::Create("o");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(o->transform());
    o->transform()->SetPosition({10, 0, 0});
    child->transform()->SetLocalPosition({1, 0, 0});
    // The child starts at world (11, 0, 0), the parent's 10 plus its own 1. Half-way to (20, 10,
    // 0) is x = 11 + 4.5 = 15.5 and y = 5, although the parent has risen by 2 in that time.
    AtFrame(1, [&] {
        // The parent moves first each frame, so the child's world path is not disturbed by it.
        Tween::LocalMoveTo(o->transform(), {10, 4, 0}, 1.0f).SetEase(Ease::Linear);
        Tween::MoveTo(child->transform(), {20, 10, 0}, 1.0f).SetEase(Ease::Linear);
    });
    RunTo(31);
    EXPECT_NEAR(o->transform()->localPosition().y, 2, 1e-4f);
    EXPECT_NEAR(child->transform()->position().x, 15.5f, 1e-4f);  // world path, whatever the parent does
    EXPECT_NEAR(child->transform()->position().y, 5, 1e-4f);
    RunTo(61);
    EXPECT_NEAR(child->transform()->position().x, 20, 1e-4f);
    EXPECT_NEAR(child->transform()->position().y, 10, 1e-4f);
}

// From 350 to 0 the short way is +10 degrees, with 355 at half time; plain interpolation of the
// numbers would pass through 175.
TEST_F(TweenTest, EulerRotationTakesTheShortWayRound) {
    GameObject* key = GameObject::Create("key");
    key->transform()->SetEulerAngles({0, 0, 350});
    AtFrame(1, [&] { Tween::RotateTo(key->transform(), Vec3{0, 0, 0}, 1.0f).SetEase(Ease::Linear); });
    // Angles compared modulo 360: the transform may report 355 as -5.
    auto offBy = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); };
    RunTo(31);
    EXPECT_LT(offBy(key->transform()->eulerAngles().z, 355), 1e-2f);  // through 355, not back through 175
    RunTo(61);
    EXPECT_LT(offBy(key->transform()->eulerAngles().z, 0), 1e-2f);
}

TEST_F(TweenTest, QuaternionRotationInterpolatesSpherically) {
    GameObject* o = GameObject::Create("o");
    AtFrame(1, [&] { Tween::LocalRotateTo(o->transform(), Quat::Euler(0, 0, 90), 1.0f).SetEase(Ease::Linear); });
    RunTo(31);
    EXPECT_NEAR(o->transform()->localEulerAngles().z, 45, 1e-2f);
    RunTo(61);
    // Compared exactly: the last frame must hold the target rotation itself, not an interpolated
    // value close to it.
    EXPECT_EQ(o->transform()->localRotation(), Quat::Euler(0, 0, 90));
}

TEST_F(TweenTest, FadeChangesAlphaOnlyAndColourChangesAll) {
    GameObject* o = GameObject::Create("text");
    Swatch* text = o->AddComponent<Swatch>();
    Swatch* overlay = o->AddComponent<Swatch>();
    text->color = {1, 1, 1, 0};
    overlay->color = {0, 0, 0, 0};
    AtFrame(1, [&] {
        Tween::ColorTo(text, ColorF{1, 1, 1, 1}, 0.5f);
        // 0.2 s is 12 frames: frame 7 is half-way, with alpha 0.45, and frame 13 is the end. The
        // red written on frame 4 must survive, so the fade cannot write back a whole colour
        // remembered from its start.
        Tween::FadeTo(overlay, 0.9f, 0.2f).SetEase(Ease::Linear);
    });
    AtFrame(4, [&] { overlay->color.r = 0.5f; });  // someone else recolours it meanwhile
    RunTo(7);
    EXPECT_NEAR(overlay->color.a, 0.45f, 1e-5f);
    EXPECT_EQ(overlay->color.r, 0.5f);
    RunTo(13);
    EXPECT_EQ(overlay->color, (ColorF{0.5f, 0, 0, 0.9f}));
    RunTo(31);
    EXPECT_EQ(text->color, (ColorF{1, 1, 1, 1}));
}

TEST_F(TweenTest, GetterSetterTweenAnimatesAnyValue) {
    Vec2 anchored{0, 0};
    float fill = 0.25f;
    AtFrame(1, [&] {
        Tween::To([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2{100, -50}, 0.7f).SetEase(Ease::InExpo);
        Tween::To([&] { return fill; }, [&](float v) { fill = v; }, 0.75f, 0.1f).SetEase(Ease::Linear);
    });
    // Three of the 6 frames of the fill tween have passed, so it has covered half of the 0.5
    // between 0.25 and 0.75.
    RunTo(4);
    EXPECT_NEAR(fill, 0.25f + 0.5f * 0.5f, 1e-5f);
    RunTo(22);
    EXPECT_NEAR(anchored.x, 100 * EaseInExpo(21 / 42.0f), 1e-3f);
    RunTo(43);
    EXPECT_EQ(anchored, (Vec2{100, -50}));
    EXPECT_EQ(fill, 0.75f);
}

TEST_F(TweenTest, TwoThousandTweensEachCompleteOnce) {
    constexpr int n = 2000;
    std::vector<float> values(n, 0);
    std::vector<int> completions(n, 0);
    std::vector<int> sameDurationOrder;
    AtFrame(1, [&] {
        for (int i = 0; i < n; ++i) {
            // i is captured by value because the completion runs long after the loop has ended.
            // Durations go from 0.1 to 0.7 s, so the first tweens end on frame 7 and the last on
            // frame 43.
            Tween::To(values[i], 1.0f, 0.1f * (1 + i % 7)).OnComplete([&, i] {
                ++completions[i];
                if (i % 7 == 3) sameDurationOrder.push_back(i);
            });
        }
    });
    RunTo(2);
    EXPECT_EQ(Tween::ActiveCount(), n);
    RunTo(60);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(completions[i], 1) << i;
        ASSERT_EQ(values[i], 1.0f) << i;
    }
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // Same duration, same frame: they complete in the order they were created.
    EXPECT_TRUE(std::is_sorted(sameDurationOrder.begin(), sameDurationOrder.end()));
    // 2000 = 7 × 285 + 5, and the remainder 5 reaches past residue 3, which gives 286 tweens of
    // this duration.
    EXPECT_EQ(sameDurationOrder.size(), (size_t)(n / 7 + (n % 7 > 3)));
    // A warning about pool growth would land in logged, so this many tweens must fit without one.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(TweenTest, FullPoolGrowsWithAWarningAndDropsNothing) {
    Log::SetQuiet(true);
    int capacity = Tween::Capacity();
    int fired = 0;
    AtFrame(1, [&] {
        // The inclusive bound makes capacity + 1 calls, one more than the pool holds, so it has to
        // grow during the loop.
        for (int i = 0; i <= capacity; ++i) Tween::DelayedCall(0.1f, [&] { ++fired; });
    });
    RunTo(10);
    Log::SetQuiet(false);
    EXPECT_EQ(fired, capacity + 1);
    EXPECT_GT(Tween::Capacity(), capacity);
    // Must stop the test here on failure, as the next line indexes the first entry. Quiet mode
    // does not keep lines from the listener.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("grown"), std::string::npos);
}

TEST_F(TweenTest, TweenCreatedByACompletionRunsFromTheNextAdvance) {
    float value = 0;
    int chainedAt = 0;
    AtFrame(1, [&] {
        Tween::DelayedCall(0.5f, [&] {
            Tween::To(value, 1.0f, 1.0f).SetEase(Ease::Linear);
            // Even a zero delay waits for the next advance. A chain of such calls therefore moves
            // one link per frame and cannot spin inside a single advance.
            Tween::DelayedCall(0, [&] { chainedAt = Time::frameCount; });
        });
    });
    RunTo(31);  // the first call fires here
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(chainedAt, 0);
    RunTo(32);
    EXPECT_EQ(chainedAt, 32);
    EXPECT_NEAR(value, 1 / 60.0f, 1e-6f);  // its clock started in the frame that made it
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        // The names count seconds, not loops: the values are read 15, 45 and 95 frames after the
        // start, and the three loops of 30 frames end at 90.
        float atQuarter, atThreeQuarters, atOneAndHalf;
    };
    const Case cases[] = {{LoopType::Restart, 0.5f, 0.5f, 1.0f}, {LoopType::Yoyo, 0.5f, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        Tween::Clear();
        float value = 0;
        int completions = 0;
        // The frame count runs on between cases, so each case is timed from its own first frame.
        int start = Time::frameCount + 1;
        AtFrame(start, [&] {
            Tween::To(value, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] { ++completions; });
        });
        RunTo(start + 15);
        EXPECT_NEAR(value, c.atQuarter, 1e-5f);
        RunTo(start + 45);
        EXPECT_NEAR(value, c.atThreeQuarters, 1e-5f);  // half-way through the second loop, either way
        RunTo(start + 55);
        // Frame 55 is 25 of 30 frames into the second loop, where the modes differ: about 0.83 for
        // a restart, 0.17 on the way back.
        EXPECT_NEAR(value, c.type == LoopType::Yoyo ? 1 - 25 / 30.0f : 25 / 30.0f, 1e-5f);
        RunTo(start + 95);
        EXPECT_EQ(value, c.atOneAndHalf);  // three loops end on the end value in both modes
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessLoopCompletesAtTheEndOfItsLoop) {
    float value = 0;
    TweenHandle h;
    AtFrame(1, [&] { h = Tween::To(value, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1); });
    RunTo(200);
    EXPECT_TRUE(h.IsActive());
    bool completed = false;
    h.OnComplete([&] { completed = true; });
    // After 199 frames the tween is 19 frames into its seventh loop. Without a last loop to run
    // to, completing takes it to the end of the current one.
    h.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
    float value = 0;
    TweenHandle h;
    AtFrame(1, [&] { h = Tween::To(value, 1.0f, 1.0f).SetEase(Ease::Linear); });
    AtFrame(31, [&] { h.Pause(); });
    AtFrame(61, [&] { h.Play(); });
    RunTo(40);
    EXPECT_NEAR(value, 29 / 60.0f, 1e-5f);  // frames 2 to 30; the pause came before frame 31's advance
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // Play comes before the advance of frame 61, so frames 61 to 91 add 31 steps to the 29 made
    // before the pause: 60 in total, one second.
    RunTo(91);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, UnscaledTweensFollowRealTime) {
    float scaled = 0, unscaled = 0;
    Tween::To(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    Tween::Advance(0, 0);  // both start
    // The first argument drives ordinary tweens and the second those set as unscaled: 30 steps of
    // 1/60 s bring only the latter to half-way.
    for (int i = 0; i < 30; ++i) Tween::Advance(0, 1 / 60.0f);  // game time stands still
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

#include "TweenFixture.h"

// The coin fly-in of the reward screens: grow, settle, wait, fly to the icon, with a second track joined to
// the flight and callbacks on the way.
TEST_F(TweenTest, SequenceLaysOutAppendJoinIntervalAndCallbacks) {
    GameObject* coin = GameObject::Create("coin");
    Transform* t = coin->transform();
    float glow = 0;
    std::vector<std::pair<std::string, int>> events;
    auto mark = [&](const char* what) { events.emplace_back(what, Time::frameCount); };
    TweenSequence seq;
    AtFrame(10, [&] {
        t->SetLocalScale({0, 0, 0});
        seq = Tween::Sequence()
                  .Append(Tween::ScaleTo(t, 1.2f, 0.5f).OnComplete([&] { mark("grown"); }))
                  .Append(Tween::ScaleTo(t, 1.0f, 0.2f))
                  .AppendInterval(0.2f)
                  .AppendCallback([&] { mark("fly"); })
                  .Append(Tween::LocalMoveTo(t, {100, 50, 0}, 0.7f).SetEase(Ease::InExpo))
                  .Join(Tween::To(glow, 1.0f, 0.35f).SetEase(Ease::Linear))
                  .Insert(0.1f, Tween::DelayedCall(0, [&] { mark("inserted"); }))
                  .AppendCallback([&] { mark("landed"); });
        seq.OnComplete([&] { mark("complete"); });
    });
    RunTo(10);
    EXPECT_NEAR(seq.Duration(), 1.6f, 1e-6f);
    RunTo(40);
    EXPECT_EQ(t->localScale().x, 1.2f);  // the first step ends exactly on its frame
    RunTo(52);
    EXPECT_EQ(t->localScale().x, 1.0f);  // the second started from 1.2, where the first left it
    RunTo(64);
    EXPECT_EQ(t->localPosition(), (Vec3{0, 0, 0}));  // the flight starts after the interval
    RunTo(65);
    EXPECT_GT(t->localPosition().x, 0.0f);
    RunTo(85);
    EXPECT_EQ(glow, 1.0f);  // the joined track is done half-way through the flight
    EXPECT_LT(t->localPosition().x, 100.0f);
    RunTo(110);
    EXPECT_EQ(t->localPosition(), (Vec3{100, 50, 0}));
    const std::vector<std::pair<std::string, int>> expected = {
        {"inserted", 16}, {"grown", 40}, {"fly", 64}, {"landed", 106}, {"complete", 106}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);  // entries go with their sequence
}

TEST_F(TweenTest, SequenceDelayAndRestartLoops) {
    float value = 0;
    int steps = 0, completions = 0;
    AtFrame(1, [&] {
        Tween::Sequence()
            .Append(Tween::To(value, 1.0f, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++steps; })
            .SetDelay(0.5f)
            .SetLoops(3)
            .OnComplete([&] { ++completions; });
    });
    RunTo(31);
    EXPECT_EQ(value, 0.0f);  // still in the delay
    RunTo(46);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    RunTo(76);
    EXPECT_NEAR(value, 0.5f, 1e-5f);  // second loop, replayed from the first loop's start value
    RunTo(121);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, NestedSequencesAndLargeStepsKeepOrder) {
    std::vector<int> order;
    AtFrame(1, [&] {
        TweenSequence inner = Tween::Sequence()
                                  .AppendCallback([&] { order.push_back(2); })
                                  .AppendInterval(0.1f)
                                  .AppendCallback([&] { order.push_back(3); });
        Tween::Sequence()
            .AppendCallback([&] { order.push_back(1); })
            .AppendInterval(0.1f)
            .Append(inner)
            .AppendCallback([&] { order.push_back(4); })
            .OnComplete([&] { order.push_back(5); });
    });
    RunTo(1);
    Tween::Advance(10.0f);  // one huge step still runs every entry, in time order
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TweenTest, SequenceRefusesChangesOnceRunning) {
    Log::SetQuiet(true);
    float a = 0, b = 0;
    TweenSequence seq;
    AtFrame(1, [&] { seq = Tween::Sequence().Append(Tween::To(a, 1.0f, 0.5f)); });
    AtFrame(2, [&] { seq.Append(Tween::To(b, 1.0f, 0.5f)); });
    RunTo(40);
    Log::SetQuiet(false);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);  // the refused tween runs on its own
    EXPECT_EQ(logged.size(), 1u);
}

/*
 * Checks how tweens end other than by running out: their object or component is destroyed, they
 * are killed by handle, object, target or id, or a callback kills them part-way through an
 * advance. Some tests queue the work on engine frames. Others work outside frames and call
 * Tween::Advance where time must pass; there the first advance starts a new tween and time counts
 * from the next one. Handles, completion counters and Tween::ActiveCount then show what ended and
 * whether it counted as completed.
 */
#include "TweenFixture.h"

TEST_F(TweenTest, DestroyedObjectEndsItsTweensWithoutCompletion) {
    GameObject* coin = GameObject::Create("coin");
    GameObject* other = GameObject::Create("other");
    bool coinDone = false, seqDone = false, otherDone = false, callbackRan = false;
    TweenHandle move, seq;
    AtFrame(1, [&] {
        move = Tween::MoveTo(coin->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { coinDone = true; });
        seq = Tween::Sequence()
                  .Append(Tween::ScaleTo(coin->transform(), 2.0f, 0.5f))
                  .AppendCallback([&] { callbackRan = true; })
                  .OnComplete([&] { seqDone = true; });
        Tween::MoveTo(other->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { otherDone = true; });
    });
    AtFrame(10, [&] { GameObject::Destroy(coin); });
    RunTo(10);  // destroyed at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());  // a sequence dies with any object it animates
    // Frame 120 lies past each planned end: the sequence's callback was due on frame 31, both
    // one-second moves on frame 61.
    RunTo(120);
    EXPECT_FALSE(coinDone);
    EXPECT_FALSE(seqDone);
    EXPECT_FALSE(callbackRan);
    EXPECT_TRUE(otherDone);
}

TEST_F(TweenTest, DestroyedColourTargetEndsItsTweens) {
    GameObject* o = GameObject::Create("o");
    Swatch* s = o->AddComponent<Swatch>();
    TweenHandle fade;
    AtFrame(1, [&] { fade = Tween::FadeTo(s, 0.0f, 1.0f); });
    AtFrame(5, [&] { GameObject::Destroy(s); });  // the component alone
    RunTo(5);
    EXPECT_FALSE(fade.IsActive());
    // The fade was due to end on frame 61, so this covers the rest of its planned life.
    RunTo(70);  // nothing writes to the deleted component
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float value;
        int completions, callbacks;
    };
    // The kill comes at 0.5 s. The tween either stays at 0.5 or jumps to 1.0; the sequence is
    // still inside its 2 s interval, so its callback runs only when the kill completes it.
    for (const Case c : {Case{false, 0.5f, 0, 0}, Case{true, 1.0f, 1, 1}}) {
        Tween::Clear();
        float value = 0, other = 0;
        int completions = 0, callbacks = 0;
        Tween::To(value, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        TweenSequence seq = Tween::Sequence().AppendInterval(2).AppendCallback([&] { ++callbacks; });
        // 31 advances: the first starts the tween at time 0, the other 30 make 30/60 = 0.5 s.
        for (int i = 0; i <= 30; ++i) Tween::Advance(1 / 60.0f);
        // Matches the tween on value alone; the sequence is not tied to that address and needs its
        // own handle.
        EXPECT_EQ(Tween::Kill(&value, c.complete), 1);
        seq.Kill(c.complete);
        EXPECT_NEAR(value, c.value, 1e-5f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(Tween::ActiveCount(), 0);
        Tween::To(other, 1.0f, 1.0f);  // the freed slots take new tweens
        Tween::Advance(1.0f);
        Tween::Advance(1.0f);
        EXPECT_EQ(value, c.value);  // the old handle's slot does not write to the old target
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, KillByObjectOrTarget) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    TweenHandle scale = Tween::ScaleTo(a->transform(), 2.0f, 1.0f);
    TweenHandle move = Tween::MoveTo(a->transform(), {1, 0, 0}, 1.0f);
    TweenHandle keep = Tween::MoveTo(b->transform(), {1, 0, 0}, 1.0f);
    int marker = 0;
    TweenHandle byId = Tween::DelayedCall(1.0f, [] {}).SetId(&marker);
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_EQ(Tween::Kill(&marker), 1);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(byId.IsActive());
    EXPECT_TRUE(keep.IsActive());
}

// The tweens on y lie before and between those on x, and the first x completion kills both while
// the outer kill is still matching. The second x tween must still be found, and the count covers x
// only.
TEST_F(TweenTest, CompletionThatKillsOthersDoesNotHideLaterMatches) {
    int x = 0, y = 0;
    std::vector<int> completed;
    Tween::DelayedCall(5, [] {}).SetId(&y);
    Tween::DelayedCall(5, [&] { completed.push_back(1), Tween::Kill(&y); }).SetId(&x);
    Tween::DelayedCall(5, [] {}).SetId(&y);
    Tween::DelayedCall(5, [&] { completed.push_back(2); }).SetId(&x);
    EXPECT_EQ(Tween::Kill(&x, true), 2);
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillsFromInsideCallbacks) {
    // A sequence killed by its own callback stops there; one completed by its own callback runs the rest.
    for (bool complete : {false, true}) {
        Tween::Clear();
        std::vector<std::string> events;
        TweenSequence seq;
        // The callback captures seq by reference and first runs in a later Advance, after this
        // assignment, so it kills the finished sequence object and not an empty handle.
        seq = Tween::Sequence()
                  .AppendCallback([&] { events.push_back("a"), seq.Kill(complete); })
                  .AppendInterval(1)
                  .AppendCallback([&] { events.push_back("b"); });
        // Completing again from inside the completion must not call it a second time: one "end" is
        // expected.
        seq.OnComplete([&] { events.push_back("end"), seq.Kill(true); });
        // 99/60 = 1.65 s after the start, past the 1 s interval, so a "b" that ran after a plain
        // kill would show up.
        for (int i = 0; i < 100; ++i) Tween::Advance(1 / 60.0f);
        EXPECT_EQ(events, complete ? (std::vector<std::string>{"a", "b", "end"}) : (std::vector<std::string>{"a"}));
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
    // A tween that kills another one queued behind it in the same advance.
    float x = 0, y = 0;
    TweenHandle second;
    Tween::To(x, 1.0f, 0.1f).OnComplete([&] { second.Kill(); });
    second = Tween::To(y, 1.0f, 0.1f);
    Tween::Advance(0);
    // Both tweens are due now. The first completes and kills the second before its turn, so y
    // never leaves 0.
    Tween::Advance(0.1f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, EmptyActionIsNoAction) {
    std::function<void()> none;
    Tween::DelayedCall(0.1f, none);
    Tween::Sequence().AppendCallback(std::function<void()>{}).OnComplete(nullptr);
    Tween::Advance(0);
    Tween::Advance(1);  // would throw bad_function_call if an empty action were stored as a callable
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
    float v = 0;
    TweenHandle h = Tween::To(v, 1.0f, 0.1f);
    Tween::Advance(0);
    Tween::Advance(1);
    EXPECT_FALSE(h.IsActive());
    TweenHandle reuse = Tween::To(v, 5.0f, 1.0f);  // likely the same slot, a new generation
    // Neither call may reach the tween that now holds the slot: a kill passed on to it would leave
    // reuse inactive.
    h.Kill(true);
    h.SetDelay(3).OnComplete([] { FAIL(); });
    EXPECT_TRUE(reuse.IsActive());
    EXPECT_FALSE(TweenHandle{}.IsActive());
}

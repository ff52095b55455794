/*
 * Checks on which frame, and where within it, a coroutine resumes after each kind of wait.
 * Routines are started on an owner component and note the frame number or a tag whenever they run,
 * while the fixture steps the clock by hand. A routine runs up to its first wait as soon as it is
 * started, so its first mark falls on the current frame.
 */
#include <vector>
#include "../EngineTest.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/GameObject.h"

namespace {
class Owner : public ComponentOf<Owner> {};

struct Marks {
    std::vector<int> frames;
    void Mark() { frames.push_back(Time::frameCount); }
};

Routine WaitFrames(Marks& m) {
    m.Mark();
    co_await NextFrame();
    m.Mark();
    co_await NextFrame();
    m.Mark();
}

Routine WaitSeconds(Marks& m, float s) {
    m.Mark();
    co_await Seconds(s);
    m.Mark();
}

// The flag is taken by reference because the condition is tested again on later frames; a copy
// would keep its starting value.
Routine WaitCondition(Marks& m, const bool& flag) {
    co_await Until([&] { return flag; });
    m.Mark();
}

Routine Child(Marks& m) {
    co_await NextFrame();
    m.Mark();
}

// Marks frame 1, then the child marks frame 2 and ends, the parent goes on in that same frame, and
// the last wait leads to frame 3: {1, 2, 2, 3}.
Routine Parent(Marks& m) {
    m.Mark();
    co_await Child(m);
    m.Mark();  // same frame the child ended
    co_await NextFrame();
    m.Mark();
}

// Has no end of its own, so only the loss of its owner can stop the count.
Routine Forever(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame();
    }
}
} // namespace

class RoutineTest : public EngineTest {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("owner")->AddComponent<Owner>();
        Frames(1);  // frame 1
    }
};

TEST_F(RoutineTest, EachWaitKindResumesOnTheRightFrame) {
    struct Case {
        const char* name;
        std::function<Routine(Marks&)> make;
        std::vector<int> expected;
    };
    // The clock is exactly 1/60 s per frame; routines start on frame 1.
    std::vector<Case> cases = {
        {"next frame twice", [](Marks& m) { return WaitFrames(m); }, {1, 2, 3}},
        {"half a second", [](Marks& m) { return WaitSeconds(m, 0.5f); }, {1, 31}},
        {"zero seconds still waits a frame", [](Marks& m) { return WaitSeconds(m, 0.0f); }, {1, 2}},
        {"child routine", [](Marks& m) { return Parent(m); }, {1, 2, 2, 3}},
    };
    for (auto& c : cases) {
        // Brings the engine back to frame 1 for each case, since the expected numbers are
        // absolute.
        SetUp();
        Marks m;
        owner->StartRoutine(c.make(m));
        Frames(40);
        EXPECT_EQ(m.frames, c.expected) << c.name;
        TearDown();
    }
}

TEST_F(RoutineTest, UntilResumesOnTheFirstFrameTheConditionHolds) {
    Marks m;
    bool flag = false;
    owner->StartRoutine(WaitCondition(m, flag));
    Frames(3);
    EXPECT_TRUE(m.frames.empty());
    flag = true;
    Frames(1);
    // Frames 2 to 4 run with the flag down; it is raised between frames, so frame 5 is the first
    // to see it.
    EXPECT_EQ(m.frames, (std::vector<int>{5}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderOfTheSameFrame) {
    std::vector<std::string> order;
    App::Instance().AddHook(FramePhase::Render, [&] { order.push_back("render"); });
    App::Instance().AddHook(FramePhase::LateUpdate, [&] { order.push_back("late"); });
    // The list is a parameter, not a capture: a coroutine keeps its parameters for later resumes
    // but not the captures of its lambda.
    auto routine = [](std::vector<std::string>& o) -> Routine {
        co_await NextFrame();
        o.push_back("routine");
        co_await EndOfFrame();
        o.push_back("end of frame");
    };
    owner->StartRoutine(routine(order));
    Frames(1);
    // The first resume comes before LateUpdate and the second after Render, both within the one
    // frame stepped here.
    EXPECT_EQ(order, (std::vector<std::string>{"routine", "late", "render", "end of frame"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDestroyed) {
    int count = 0;
    owner->StartRoutine(Forever(count));
    Frames(2);
    // Once at the start on frame 1, then once on each of the two frames.
    EXPECT_EQ(count, 3);
    GameObject::Destroy(owner->gameObject());
    Frames(1);  // destroyed at the end of this frame
    // Read only after the frame that destroys the object, because the routine may still resume
    // during it.
    int after = count;
    Frames(3);
    EXPECT_EQ(count, after);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    std::vector<int> order;
    auto tagged = [](std::vector<int>& o, int tag) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame();
            o.push_back(tag);
        }
    };
    // Tags are started out of numeric order, so sorting by tag could not pass for start order. The
    // second round shows that waiting again keeps the order.
    for (int tag : {3, 1, 2}) owner->StartRoutine(tagged(order, tag));
    Frames(2);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 3, 1, 2}));
}

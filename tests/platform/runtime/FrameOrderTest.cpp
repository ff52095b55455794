/*
 * Checks the order in which hooks and component updates run within one frame, and the frame on
 * which recorded pointer events show up. Both tests drive the app through Frames, gather what
 * happened as strings and compare the whole list at the end.
 */
#include <string>
#include <vector>
#include "../EngineTest.h"
#include <fmt/format.h>
#include "platform/runtime/RecordedInput.h"
#include "platform/scene/GameObject.h"

namespace {
// Points at the running test's local list. Probe writes through it unchecked, so it must be set
// before a frame runs.
std::vector<std::string>* g_order = nullptr;
class Probe : public ComponentOf<Probe> {
public:
    void Update() override { g_order->push_back("Update"); }
    void LateUpdate() override { g_order->push_back("LateUpdate"); }
};
} // namespace

TEST_F(EngineTest, FramePhasesRunInTheDocumentedOrder) {
    std::vector<std::string> order;
    g_order = &order;
    App& app = App::Instance();
    // Update has no hook here, because Probe reports its own Update and LateUpdate into the same
    // list.
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Input, "input"},         {FramePhase::Physics, "physics"},     {FramePhase::Routines, "routines"},
        {FramePhase::Tweens, "tweens"},       {FramePhase::BeforeRender, "before render"},
        {FramePhase::Render, "render"},       {FramePhase::EndOfFrame, "end of frame"}, {FramePhase::Cleanup, "cleanup"},
    };
    for (auto& [phase, name] : phases) app.AddHook(phase, [&order, n = name] { order.push_back(n); });
    GameObject::Create("probe")->AddComponent<Probe>();
    Frames(1);
    std::vector<std::string> expected = {"input", "physics", "Update", "routines", "tweens", "LateUpdate",
                                         "before render", "render", "end of frame", "cleanup"};
    EXPECT_EQ(order, expected);
    g_order = nullptr;
}

TEST_F(EngineTest, RecordedInputDeliversEachEventOnItsFrameWithItsOwnPoint) {
    // Each entry pairs a frame number with an event. The event's last member is the touch count,
    // which reads as 1 when left out.
    RecordedInput replay({{2, {PointerEvent::Kind::Press, {10, 20}}},
                          {3, {PointerEvent::Kind::Drag, {15, 25}}},
                          {3, {PointerEvent::Kind::Drag, {18, 30}, 2}},
                          {5, {PointerEvent::Kind::Release, {18, 30}}}});
    App::Instance().SetInputSource(&replay);
    std::vector<std::string> seen;
    App::Instance().AddHook(FramePhase::Update, [&] {
        std::string s = std::to_string(Time::frameCount) + ":";
        for (const PointerEvent& e : Input::events())
            s += fmt::format(" {}{},{}/{}", "pdr"[(int)e.kind], e.position.x, e.position.y, e.touchCount);
        // Pushed even when the frame had no events, so quiet frames show up as "1:" and "4:".
        seen.push_back(s);
    });
    Frames(5);
    // The replay is a local, so the app must let go of it before the test returns.
    App::Instance().SetInputSource(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:", "2: p10,20/1", "3: d15,25/1 d18,30/2", "4:", "5: r18,30/1"}));
    EXPECT_TRUE(replay.finished());
}

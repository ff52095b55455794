#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {
using Kind = PointerEvent::Kind;
}

class EventRoutingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set after the base SetUp, which resets the event system. The lambda keeps a pointer to
        // this fixture, so it must not run once the test object is gone.
        EventSystem::SetWorldHandler([this](const PointerEvent& e) { world.push_back(e.kind); });
    }
    /// A button with an image of `size` at `position` from the parent's centre, counting its clicks.
    Button* MakeButton(Component* parent, const char* name, Vec2 position, Vec2 size, int& clicks) {
        RectTransform* r = MakeRect(parent, name, position, size);
        r->gameObject()->AddComponent<Image>();
        Button* b = r->gameObject()->AddComponent<Button>();
        // The counter is captured by reference and must outlive the last click that can reach the
        // button.
        b->AddListener([&clicks] { ++clicks; });
        return b;
    }
    // No frame runs between the two events, and no drag is sent.
    void Tap(Vec2 at) {
        Pointer(Kind::Press, at);
        Pointer(Kind::Release, at);
    }
    std::vector<Kind> world;
};

TEST_F(EventRoutingTest, TheTopMostElementWins) {
    Canvas* canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton(canvas, "Below", {0, 0}, {200, 200}, below);
    MakeButton(canvas, "Above", {50, 0}, {200, 200}, above);
    // Below spans x 170 to 370 and Above x 220 to 420, so x = 330 lies in both and x = 180 further
    // down lies in Below alone.
    Tap({270 + 60, 480});  // where both overlap: the later sibling covers the earlier
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({270 - 90, 480});  // only the lower one
    EXPECT_EQ(below, 1);

    // A canvas of a higher sorting order covers one made earlier, whatever the creation order.
    int onTop = 0;
    // The cover fills the screen, so with order 10 against the first canvas's 0 it would take each
    // tap. Raising the first canvas to 20 and dropping it back to 0 shows that the order is read
    // at the time of the press.
    Canvas* popup = MakeCanvas("Popup", 0, 10);
    MakeButton(popup, "Cover", {0, 0}, {540, 960}, onTop);
    canvas->sortingOrder = 20;
    Tap({270, 480});
    EXPECT_EQ(above, 2) << "the first canvas now sorts above";
    canvas->sortingOrder = 0;
    Tap({270, 480});
    EXPECT_EQ(onTop, 1);
    EXPECT_TRUE(world.empty());
}

TEST_F(EventRoutingTest, AGraphicThatIsNoRaycastTargetLetsThePointerThrough) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {200, 200}, clicks);
    // The label is a later sibling and larger than the button, so it would take the tap if it were
    // a raycast target.
    RectTransform* label = MakeRect(canvas, "Label", {0, 0}, {300, 300});
    label->gameObject()->AddComponent<Image>()->raycastTarget = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, AButtonThatIsNotInteractableGetsNoClickAndStillCoversTheWorld) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", {0, 0}, {200, 200}, clicks);
    b->SetInteractable(false);
    EXPECT_EQ(b->GetComponent<Image>()->tint, Button::kDisabledTint) << "drawn greyed";
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.empty());
    EXPECT_EQ(b->transform()->localScale(), (Vec3{1, 1, 1})) << "no press feedback either";
    // The same tap now clicks, which shows that the zero above came from the flag and not from a
    // missed hit.
    b->SetInteractable(true);
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, PressFeedbackAndAReleaseOutsideCancelsTheClick) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", {0, 0}, {200, 200}, clicks);
    Pointer(Kind::Press, {270, 480});
    EXPECT_NEAR(b->transform()->localScale().x, 0.95f, 1e-6f);
    // y = 800 is above the button's top edge at 580, so the release there must give no click but
    // still restore the scale.
    Pointer(Kind::Drag, {270, 800});
    Pointer(Kind::Release, {270, 800});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->transform()->localScale(), (Vec3{1, 1, 1}));
    // Leaving and coming back before the release still clicks: the release is over the pressed button.
    Pointer(Kind::Press, {270, 480});
    Pointer(Kind::Drag, {270, 800});
    Pointer(Kind::Drag, {280, 490});
    Pointer(Kind::Release, {280, 490});
    EXPECT_EQ(clicks, 1);
    // A release over another button clicks neither.
    int other = 0;
    // Spans y 730 to 830, so the release at y = 780 is over this button while the press belonged
    // to the first one.
    MakeButton(canvas, "Other", {0, 300}, {100, 100}, other);
    Pointer(Kind::Press, {270, 480});
    Pointer(Kind::Release, {270, 780});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(EventRoutingTest, APressOnNoElementGoesToTheWorldWithItsWholeGesture) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {200, 200}, clicks);
    Pointer(Kind::Press, {20, 20});
    Pointer(Kind::Drag, {270, 480});  // dragging over the button does not hand the gesture to it
    Pointer(Kind::Release, {270, 480});
    EXPECT_EQ(world, (std::vector<Kind>{Kind::Press, Kind::Drag, Kind::Release}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::pointerOnUi());
    // An inactive element catches nothing.
    canvas->gameObject()->SetActive(false);
    // The tap adds a press and a release to the three events already logged, giving five.
    Tap({270, 480});
    EXPECT_EQ(world.size(), 5u);
}

TEST_F(EventRoutingTest, AButtonDestroyedWhileHeldEndsItsGestureQuietly) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "Button", {0, 0}, {200, 200}, clicks);
    Pointer(Kind::Press, {270, 480});
    GameObject::Destroy(b->gameObject());
    // A frame passes between the destruction and the release, so the release arrives with no
    // button left to take it. It must not fall through to the world either, because the press was
    // on the interface.
    Frames(1);
    Pointer(Kind::Release, {270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.empty());
}

TEST_F(EventRoutingTest, EventsOfOneFrameAreRoutedInOrderEachAtItsOwnPosition) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {200, 200}, clicks);
    std::vector<Vec2> worldAt;
    EventSystem::SetWorldHandler([&](const PointerEvent& e) {
        world.push_back(e.kind);
        worldAt.push_back(e.position);
    });
    // Each frame's events come from a source, as a window hands over what queued since the last frame.
    struct Source : InputSource {
        std::vector<PointerEvent> next;
        void Poll(int) override {
            for (const PointerEvent& e : next) Input::Push(e);
            next.clear();
        }
    } source;
    App::Instance().SetInputSource(&source);

    source.next = {{Kind::Press, {270, 480}}, {Kind::Release, {270, 480}}};
    Frames(1);
    EXPECT_EQ(clicks, 1) << "a tap within one frame clicks";
    source.next = {{Kind::Press, {270, 480}}, {Kind::Release, {270, 800}}};
    Frames(1);
    EXPECT_EQ(clicks, 1) << "the release is judged where it happened, not where the press was";

    source.next = {{Kind::Press, {20, 20}}, {Kind::Drag, {30, 20}}, {Kind::Drag, {40, 25}}};
    Frames(1);
    // A press while that gesture is held (a second finger) ends it where its pointer last was.
    source.next = {{Kind::Press, {500, 20}}, {Kind::Release, {500, 20}}};
    Frames(1);
    App::Instance().SetInputSource(nullptr);
    EXPECT_EQ(world, (std::vector<Kind>{Kind::Press, Kind::Drag, Kind::Drag, Kind::Release, Kind::Press, Kind::Release}));
    EXPECT_EQ(worldAt, (std::vector<Vec2>{{20, 20}, {30, 20}, {40, 25}, {40, 25}, {500, 20}, {500, 20}}));
}

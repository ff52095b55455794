/*
 * Drives a horizontal scroll view with simulated swipes and checks where its content ends up while
 * held, after release and at both ends. Swipe spreads a gesture over real frames, because velocity
 * and gliding depend on time passing between events. X reads the content's position, which runs
 * from 0 at the left end to -1600 at the right end. DragLog sits on the same object as the
 * ScrollRect and records the drag events that reach it.
 */
#include "UiTest.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace {
using Kind = PointerEvent::Kind;

// Hears the drag events of the scroll view it sits next to, as a pager does.
struct DragLog : ComponentOf<DragLog>, IPointerHandler {
    std::vector<std::pair<char, float>> events;  // 'b', 'd', 'e' with the event's time
    float beginPressTime = -1;
    void OnBeginDrag(const PointerEventData& e) override { events.push_back({'b', e.time}); beginPressTime = e.pressTime; }
    void OnDrag(const PointerEventData& e) override { events.push_back({'d', e.time}); }
    void OnEndDrag(const PointerEventData& e) override { events.push_back({'e', e.time}); }
};
} // namespace

class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // A 400 × 300 view in the middle of the screen over five 400-wide pages.
        RectTransform* view = MakeRect(canvas, "View", {0, 0}, {400, 300});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        log = view->gameObject()->AddComponent<DragLog>();
        content = MakeRect(view, "Content", {0, 0}, {2000, 300});
        // With anchor and pivot both at the left middle, the anchored x is the distance between
        // the left edges of view and content. The range is 2000 - 400 = 1600.
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        scroll->content = content;
        for (int i = 0; i < 5; ++i) {
            RectTransform* page = MakeRect(content, "Page", {}, {400, 300});
            page->SetAnchors({0, 0.5f}, {0, 0.5f});
            page->SetPivot({0, 0.5f});
            page->SetAnchoredPosition({400.0f * i, 0});
        }
        Frames(1);
    }
    /// Presses at `from`, moves `step` pixels a frame for `frames` frames, releases.
    void Swipe(Vec2 from, Vec2 step, int frames) {
        // A frame runs before each move and one more before the release, so the gesture takes
        // `frames` + 1 frames from press to release.
        Pointer(Kind::Press, from);
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            p += step;
            Pointer(Kind::Drag, p);
        }
        Frames(1);
        Pointer(Kind::Release, p);
    }
    float X() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    DragLog* log = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, AFlingGlidesOnAndComesToRest) {
    // The finger travels 200 pixels, but the drag begins with the first 20-pixel step, which
    // leaves 180 for the content.
    Swipe({400, 480}, {-20, 0}, 10);
    float released = X();
    EXPECT_NEAR(released, -180, 1) << "the content follows the finger from where the drag began";
    EXPECT_LT(scroll->velocity().x, -500);
    Frames(600);
    EXPECT_EQ(scroll->velocity().x, 0) << "at rest";
    float rest = X();
    EXPECT_LT(rest, released - 100) << "it glided on";
    // Exact equality after ten more frames shows that the content has stopped and is not still
    // creeping.
    Frames(10);
    EXPECT_EQ(X(), rest);
    // The fraction is the distance scrolled over the range, so x = -400 would give 0.25.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), -rest / 1600, 1e-4f);
}

TEST_F(ScrollRectTest, DraggedPastAnEndItLagsAndSpringsBack) {
    Swipe({200, 480}, {20, 0}, 15);  // 300 pixels to the right, past the left end
    float stretched = X();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200) << "the finger moved 290 past the threshold; the content lags behind";
    Frames(60);
    EXPECT_NEAR(X(), 0, 0.5f) << "pulled back within a second";
    EXPECT_EQ(scroll->velocity().x, 0);

    // The far end too, after a fling.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(X(), -1600, 1e-3f);
    // Starts at the right end and pushes 240 pixels further, so the content has to be pulled back
    // to -1600.
    Swipe({400, 480}, {-30, 0}, 8);
    Frames(120);
    EXPECT_NEAR(X(), -1600, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetHorizontalNormalizedPosition(0);
    Swipe({200, 480}, {20, 0}, 15);
    EXPECT_NEAR(X(), 0, 1e-3f) << "clamped content never leaves its bounds";
}

TEST_F(ScrollRectTest, DragEventsReachTheOtherHandlersWithTheirTimes) {
    // Read before the swipe, whose press comes before any frame has run, so this is the press
    // time.
    float pressed = Time::time;
    Swipe({400, 480}, {-10, 0}, 30);
    ASSERT_GE(log->events.size(), 3u);
    EXPECT_EQ(log->events.front().first, 'b');
    EXPECT_EQ(log->events.back().first, 'e');
    EXPECT_FLOAT_EQ(log->beginPressTime, pressed);
    EXPECT_NEAR(log->events.back().second - pressed, 31.0f / 60, 1e-4f);
    // All 30 moves are logged as drags, so the first 10-pixel move both begins the drag and counts
    // as one.
    EXPECT_EQ(std::count_if(log->events.begin(), log->events.end(), [](auto& e) { return e.first == 'd'; }), 30 - 0);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
    int clicks = 0;
    RectTransform* r = MakeRect(content->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>(), "Button", {}, {100, 100});
    r->gameObject()->AddComponent<Image>();
    Button* b = r->gameObject()->AddComponent<Button>();
    b->AddListener([&] { ++clicks; });
    Vec2 centre = r->screenRect().center();
    // The finger goes from x = 270 to 120 while the button moves along with the content to about
    // 85 to 185. The release is thus still over the button, and only the drag can have prevented
    // the click.
    Swipe(centre, {-15, 0}, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(X(), -100);
    EXPECT_FALSE(b->pressed());
    // The content glides on after the release, so the button's centre is read again once it rests.
    Frames(600);
    // A plain tap on it still clicks.
    centre = r->screenRect().center();
    Pointer(Kind::Press, centre);
    Pointer(Kind::Release, centre);
    EXPECT_EQ(clicks, 1);
}

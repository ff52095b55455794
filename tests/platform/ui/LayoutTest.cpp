/*
 * Builds small canvases in code and compares the rectangles that layout gives with numbers worked
 * out by hand. A test sets the screen size, makes its objects with the helpers inherited from
 * UiTest, then reads canvasRect() in canvas units and screenRect() in pixels, both with y growing
 * upward. Reading a rectangle is enough to see a new layout; the pass-count test goes through
 * UiRenderer::Render because it measures the work done per frame.
 */
#include "UiTest.h"
#include "platform/ui/UiRenderer.h"

namespace {
// Rows with `useOffsets` leave position and size at zero and place two corners relative to the
// anchors instead. With offsets (10, 20) and (-30, -40) on a 540 × 960 canvas, x runs from 10 to
// 510 and y from 20 to 920, which gives 500 × 900.
struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 offsetMin, offsetMax;
    bool useOffsets;
    // Expected canvas rectangles: 540 × 960 screen; 720 × 1600 matching width; 720 × 1600 matching height.
    Rect onReference, tallByWidth, tallByHeight;
};

// The top-right corner on the reference screen: the anchor is (540, 960), the position moves the
// pivot to (530, 950), and pivot (1, 1) hangs the 80 × 80 box left of and below that point, at
// (450, 870). Matching height on 720 × 1600 makes the canvas 432 wide, so x becomes 432 - 10 - 80
// = 342.
const Case kCases[] = {
    {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {}, {}, false,
     {220, 455, 100, 50}, {220, 575, 100, 50}, {166, 455, 100, 50}},
    {"stretched with offsets", {0, 0}, {1, 1}, {.5f, .5f}, {}, {}, {10, 20}, {-30, -40}, true,
     {10, 20, 500, 900}, {10, 20, 500, 1140}, {10, 20, 392, 900}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80}, {}, {}, false,
     {450, 870, 80, 80}, {450, 1110, 80, 80}, {342, 870, 80, 80}},
    {"top-right offset moved down 50", {0, 0}, {1, 1}, {.5f, .5f}, {}, {}, {0, 0}, {0, -50}, true,
     {0, 0, 540, 910}, {0, 0, 540, 1150}, {0, 0, 432, 910}},
    {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 20}, {-40, 100}, {}, {}, false,
     {20, 20, 500, 100}, {20, 20, 500, 100}, {20, 20, 392, 100}},
};

// `scale` turns expected canvas units into pixels, so one table entry checks both the canvas and
// the screen rectangle.
void ExpectRect(const Rect& got, const Rect& want, float scale, const char* what) {
    EXPECT_NEAR(got.x, want.x * scale, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y * scale, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width * scale, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height * scale, 0.01f) << what;
}
} // namespace

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsGiveTheRectangleAtEveryScreen) {
    for (const Case& c : kCases) {
        for (int screen = 0; screen < 3; ++screen) {
            SetScreen(screen == 0 ? 540 : 720, screen == 0 ? 960 : 1600);
            Canvas* canvas = MakeCanvas("Canvas", screen == 2 ? 1.0f : 0.0f);
            RectTransform* r = MakeRect(canvas, c.name, c.position, c.size);
            r->SetAnchors(c.anchorMin, c.anchorMax);
            r->SetPivot(c.pivot);
            if (c.useOffsets) {
                r->SetOffsetMin(c.offsetMin);
                r->SetOffsetMax(c.offsetMax);
            }
            const Rect& want = screen == 0 ? c.onReference : screen == 1 ? c.tallByWidth : c.tallByHeight;
            float scale = screen == 0 ? 1.0f : screen == 1 ? 720.0f / 540 : 1600.0f / 960;
            std::string what = std::string(c.name) + " on screen " + std::to_string(screen);
            EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f) << what;
            ExpectRect(r->canvasRect(), want, 1, what.c_str());
            ExpectRect(r->screenRect(), want, scale, what.c_str());
            GameObject::Destroy(canvas->gameObject());
            Frames(1);
        }
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentAndItsScale) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 0}, {100, 50});
    RectTransform* inner = MakeRect(panel, "Inner", {}, {-20, -20});
    inner->SetAnchors({0, 0}, {1, 1});
    // The panel covers (220, 455) to (320, 505). With stretched anchors a size of -20 is an inset
    // of 10 on each side, which leaves 80 × 30.
    ExpectRect(inner->canvasRect(), {230, 465, 80, 30}, 1, "inner");
    // Scaling the panel about its pivot (the screen's centre) halves the inner rectangle on screen only.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(inner->canvasRect(), {230, 465, 80, 30}, 1, "inner's layout");
    ExpectRect(inner->screenRect(), {250, 472.5f, 40, 15}, 1, "inner on screen");
    EXPECT_TRUE(inner->ContainsScreenPoint({251, 473}));
    // x = 240 is inside the unscaled rectangle (230 to 310) but left of the scaled one (250 to
    // 290), so this fails if hit testing ignores the scale.
    EXPECT_FALSE(inner->ContainsScreenPoint({240, 473}));
    // A screen point brought into the panel's space and placed there lands on the same pixel.
    RectTransform* marker = MakeRect(panel, "Marker", {}, {4, 4});
    Vec2 local;
    // The point is (30, 20) from the pivot, so at half scale the local point is (60, 40). That is
    // outside the 100 × 50 panel: the conversion does not clip to the rectangle.
    ASSERT_TRUE(panel->ScreenPointToLocal({300, 500}, local));
    marker->transform()->SetLocalPosition({local.x, local.y, 0});
    EXPECT_NEAR(marker->screenRect().center().x, 300, 1e-3f);
    EXPECT_NEAR(marker->screenRect().center().y, 500, 1e-3f);
    // A zero scale squeezes the panel to a point, so no local position can be worked back from a
    // screen point and the call must report failure.
    panel->transform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(panel->ScreenPointToLocal({300, 500}, local));
}

TEST_F(LayoutTest, LayoutRunsOnlyWhenARectangleOrTheScreenChanges) {
    Canvas* canvas = MakeCanvas();
    for (int i = 0; i < 10; ++i) MakeRect(canvas, "Box", {float(i * 10), 0}, {20, 20});
    UiRenderer::Render(false);
    // The counter is shared by all rectangles, so the baseline is read after a first render has
    // laid out the new boxes.
    uint64_t passes = RectTransform::layoutPasses();
    for (int i = 0; i < 5; ++i) UiRenderer::Render(false);
    EXPECT_EQ(RectTransform::layoutPasses(), passes) << "nothing changed, nothing laid out";

    // SetScreen just writes Screen::width and Screen::height; layout has to notice the new size
    // without being told.
    SetScreen(720, 1600);
    UiRenderer::Render(false);
    EXPECT_GT(RectTransform::layoutPasses(), passes) << "a new screen size lays out again";
    passes = RectTransform::layoutPasses();
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    UiRenderer::Render(false);
    EXPECT_GT(RectTransform::layoutPasses(), passes) << "a new match value lays out again";
}

TEST_F(LayoutTest, AnExpandingCanvasHoldsTheWholeReferenceAtEveryShape) {
    // Screen, then the canvas it gives a 540 × 960 layout: never smaller than the reference on either axis.
    const struct {
        int width, height;
        Vec2 canvas;
    } shapes[] = {{540, 960, {540, 960}}, {768, 1024, {720, 960}}, {600, 800, {720, 960}}, {1080, 2340, {540, 1170}}};
    // Expanding takes the smaller of the two axis scales. For 768 × 1024 these are 1.42 and 1.07,
    // so the canvas is 1024 / 1.07 = 960 high and 720 wide. Matching width alone would leave it
    // 720 high, too short for the reference.
    for (const auto& s : shapes) {
        SetScreen(s.width, s.height);
        Canvas* canvas = MakeCanvas("Canvas", 0);
        canvas->GetComponent<CanvasScaler>()->SetExpand(true);
        EXPECT_NEAR(canvas->size().x, s.canvas.x, 0.01f) << s.width << "x" << s.height;
        EXPECT_NEAR(canvas->size().y, s.canvas.y, 0.01f) << s.width << "x" << s.height;
        GameObject::Destroy(canvas->gameObject());
        Frames(1);
    }
}

/*
 * Draws a sliced panel and a text label into an offscreen screen, reads the pixels back and counts
 * those of each colour inside and outside the rectangles that layout reports. The panel covers y
 * 480 to 680 and the label y 230 to 330, so they don't overlap. Orange and white are far from the
 * dark blue background, so each count belongs to one widget.
 */
#include "UiRenderFixture.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class WidgetRenderTest : public UiRenderFixture {};

TEST_F(WidgetRenderTest, PanelAndLabelPixelsStayInsideTheirRectangles) {
    if (!FontAtlas::Get(FontAtlas::DefaultFontPath(), 32)) GTEST_SKIP() << "no font";
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {0, 100}, {400, 200});
    Image* image = panel->gameObject()->AddComponent<Image>();
    image->sprite = Image::LoadSprite("ui/panel", 96);
    ASSERT_TRUE(image->sprite);
    image->type = Image::Type::Sliced;
    image->border = {40, 40, 40, 40};
    // Green at 0.5 comes out near 128, which is why the orange test accepts 101 to 159.
    image->color = {1, 0.5f, 0, 1};
    RectTransform* label = MakeRect(canvas, "Label", {0, -200}, {400, 100});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "Hello, wörld";
    text->fontSize = 48;
    text->color = {1, 1, 1, 1};
    Frames(1);
    // Writes the picture to the path in the environment variable, if set, for looking at by eye.
    if (const char* dump = std::getenv("POURLINE_UI_DUMP")) Screenshot::Write(dump);
    auto px = ReadScreen();
    auto orange = [](Rgba p) { return p.r > 200 && p.g > 100 && p.g < 160 && p.b < 40; };
    auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    Rect panelRect = panel->screenRect(), labelRect = label->screenRect();
    EXPECT_EQ(Count(px, panelRect, false, orange), 0);
    // The rounded corners leave the panel's very corners empty; its middle is full.
    EXPECT_GT(Count(px, panelRect, true, orange), (int)(400 * 200 * 0.9f));
    // Rows start at the bottom, so this is the panel's lower left pixel: 480 × 540 + 70 = 259270.
    EXPECT_FALSE(orange(px[(size_t)panelRect.y * kWidth + (int)panelRect.x]));
    int ink = Count(px, labelRect, true, white);
    EXPECT_GT(ink, 800) << "the label is drawn";
    EXPECT_EQ(Count(px, labelRect, false, white), 0) << "and only inside its rectangle";
}

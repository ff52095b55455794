/*
 * Draws interface elements into an offscreen 540 × 960 screen and counts pixels by colour inside
 * and outside their rectangles. The screen equals the reference size, so one canvas unit is one
 * pixel and the expected areas follow directly from the element sizes. A test builds its elements,
 * runs frames to draw them, then reads the pixels back. The colour tests leave wide margins, and
 * the dark blue background passes none of them.
 */
#include "UiRenderFixture.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/FontAtlas.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
#include "platform/render/ParticleEffect.h"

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
    image->color = {1, 0.5f, 0, 1};
    RectTransform* label = MakeRect(canvas, "Label", {0, -200}, {400, 100});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "Hello, wörld";
    text->fontSize = 48;
    text->color = {1, 1, 1, 1};
    Frames(1);
    if (const char* dump = std::getenv("POURLINE_UI_DUMP")) Screenshot::Write(dump);
    auto px = ReadScreen();
    // The tint (1, 0.5, 0) comes out near (255, 128, 0) where the sprite is white. Blended edge
    // pixels may miss this range, so the count below asks for 90% of the 80,000 pixels.
    auto orange = [](Rgba p) { return p.r > 200 && p.g > 100 && p.g < 160 && p.b < 40; };
    auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    Rect panelRect = panel->screenRect(), labelRect = label->screenRect();
    EXPECT_EQ(Count(px, panelRect, false, orange), 0);
    // The rounded corners leave the panel's very corners empty; its middle is full.
    EXPECT_GT(Count(px, panelRect, true, orange), (int)(400 * 200 * 0.9f));
    // ReadScreen returns rows from the bottom, so y * width + x with the rectangle's own origin
    // picks its bottom-left pixel.
    EXPECT_FALSE(orange(px[(size_t)panelRect.y * kWidth + (int)panelRect.x]));
    int ink = Count(px, labelRect, true, white);
    EXPECT_GT(ink, 800) << "the label is drawn";
    EXPECT_EQ(Count(px, labelRect, false, white), 0) << "and only inside its rectangle";
}

TEST_F(WidgetRenderTest, InterfaceParticlesDrawAtTheirElementAndNotInTheWorld) {
    Canvas* canvas = MakeCanvas();
    RectTransform* holder = MakeRect(canvas, "Confetti", {0, 300}, {10, 10});
    ParticleEffect* effect = holder->gameObject()->AddComponent<ParticleEffect>();
    effect->burstCount = 20;
    // With no speed the particles stay on the element's centre, (270, 780). A lifetime of 5
    // seconds and no fading keep them fully green while the frames run.
    effect->startSpeed = {0, 0};
    effect->startSize = {30, 30};
    effect->lifetime = {5, 5};
    effect->fadeOut = false;
    effect->colors = {{0, 1, 0, 1}};
    holder->gameObject()->AddComponent<UiParticles>();
    effect->Play();
    Frames(2);
    auto px = ReadScreen();
    auto green = [](Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    // Particles start turned every way: a 30-unit square fits a 44-unit box around its centre.
    EXPECT_GT(Count(px, {248, 758, 44, 44}, true, green), 600) << "at the element, 300 units above the centre";
    EXPECT_EQ(Count(px, {248, 758, 44, 44}, false, green), 0) << "and nowhere else (the camera leaves them alone)";
}

TEST_F(WidgetRenderTest, ARawImageStretchesThePartOfItsTextureItsUvRectNames) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect(canvas, "View", {0, 0}, {200, 100});
    RawImage* raw = rect->gameObject()->AddComponent<RawImage>();
    // Left half red, right half blue: the uv rectangle shows the right half only.
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 0, 1, 1});
    // Point filtering keeps the texels apart; blending between them would mix red into the blue
    // near the left edge.
    texture->filterMode = FilterMode::Point;
    texture->Apply();
    // The element gets a plain pointer, so `texture` has to stay alive until the frame has been
    // drawn.
    raw->texture = texture.get();
    // u runs from 0.5 to 1, which is exactly the second of the two texels.
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    Frames(1);
    auto px = ReadScreen();
    auto blue = [](Rgba p) { return p.b > 200 && p.r < 40; };
    auto red = [](Rgba p) { return p.r > 200 && p.b < 40; };
    const Rect r = rect->screenRect();
    EXPECT_GT(Count(px, r, true, blue), (int)(r.width * r.height * 0.95f)) << "blue across the whole element";
    EXPECT_EQ(Count(px, r, true, red), 0);
    EXPECT_EQ(Count(px, r, false, blue), 0) << "and nowhere else";
}

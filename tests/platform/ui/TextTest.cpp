// Counts global allocations while an unchanged label is drawn frame after frame.
#include "../AllocationCounter.h"
#include "UiTest.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

// Tests of text layout that read the label's measured size and the shared work counters, not
// pixels.
class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Skipping here also keeps the test bodies from running, so they never see the null
        // `canvas`.
        if (!FontAtlas::Get(FontAtlas::DefaultFontPath(), 32)) GTEST_SKIP() << "no font";
        canvas = MakeCanvas();
    }
    Text* MakeText(const char* s, Vec2 size, int fontSize = 32) {
        Text* t = MakeRect(canvas, "Label", {0, 0}, size)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    Canvas* canvas = nullptr;
};

TEST_F(TextTest, AnUnchangedLabelIsNeitherLaidOutNorRasterisedNorAllocatedAgain) {
    MakeText("Level 12 complete!", {400, 80});
    Text* other = MakeText("Coins: 250", {400, 80});
    MakeRect(canvas, "Panel", {0, 0}, {100, 100})->gameObject()->AddComponent<Image>();
    UiRenderer::Render(false);
    UiRenderer::Render(false);  // containers reach their steady size
    // Both counters are static and cover every label, so they are compared with these values taken
    // after the warm-up renders, not with zero.
    uint64_t layouts = Text::layouts(), glyphs = FontAtlas::glyphsRasterised();
    {
        AllocationWindow window;
        for (int i = 0; i < 10; ++i) UiRenderer::Render(false);
        EXPECT_EQ(window.count(), 0);
    }
    EXPECT_EQ(Text::layouts(), layouts);
    EXPECT_EQ(FontAtlas::glyphsRasterised(), glyphs);

    // Changing one label lays out that one only, and rasterises only the glyphs it had not used yet.
    other->text = "Coins: 2500";
    UiRenderer::Render(false);
    EXPECT_EQ(Text::layouts(), layouts + 1);
    EXPECT_EQ(FontAtlas::glyphsRasterised(), glyphs);
    other->text = "Coins: 9";
    UiRenderer::Render(false);
    EXPECT_EQ(FontAtlas::glyphsRasterised(), glyphs + 1);
}

TEST_F(TextTest, WrapsAtSpacesAndBestFitFindsTheLargestSizeThatFits) {
    Text* t = MakeText("one two three four five six", {200, 400});
    // Rebuild lays the text out at once, so the size can be read without rendering a frame.
    t->Rebuild();
    Vec2 wrapped = t->preferredSize();
    EXPECT_LE(wrapped.x, 200.5f);
    EXPECT_GT(wrapped.y, 2.5f * 32) << "more than two lines";
    t->wrap = false;
    t->Rebuild();
    EXPECT_GT(t->preferredSize().x, 200) << "one long line";
    EXPECT_LT(t->preferredSize().y, 1.6f * 32);

    Text* fit = MakeText("Collect the key", {300, 60});
    fit->bestFit = true;
    fit->minSize = 10;
    fit->maxSize = 80;
    fit->Rebuild();
    // A result strictly between the limits shows that the search settled on a size and did not
    // just stop at `minSize` or `maxSize`.
    int size = fit->resolvedFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    EXPECT_LE(fit->preferredSize().x, 300.5f);
    EXPECT_LE(fit->preferredSize().y, 60.5f);
    // One size larger no longer fits.
    Text* probe = MakeText("Collect the key", {300, 60}, size + 1);
    probe->wrap = fit->wrap;
    probe->Rebuild();
    Vec2 p = probe->preferredSize();
    // Overflowing on either axis is enough. Together with the checks above, this shows that `size`
    // fits and `size` + 1 does not.
    EXPECT_TRUE(p.x > 300.5f || p.y > 60.5f);
}

TEST_F(TextTest, BrokenUtf8ShowsAReplacementInsteadOfFailing) {
    // \xC3 starts a two-byte character and \xE2\x82 a three-byte one; a space cuts both short. The
    // space after \x82 also ends the escape, which would otherwise take in the "e" of "end" as a
    // hex digit.
    Text* t = MakeText("ok \xC3 \xE2\x82 end", {400, 80});
    t->Rebuild();
    EXPECT_GT(t->preferredSize().x, 0);
}

TEST_F(TextTest, ALocalisedLabelTakesItsTextOnceWhenFirstEnabled) {
    int asked = 0;
    Text::localizer = [&](const std::string& key) { ++asked; return "<" + key + ">"; };
    GameObject* o = GameObject::Create("Label");
    o->transform()->SetParent(canvas->transform(), false);
    o->AddComponent<RectTransform>();
    // The object is switched off before the Text is added, so the key can be set before the label
    // is first enabled.
    o->SetActive(false);
    Text* t = o->AddComponent<Text>();
    t->key = "loc_play";
    EXPECT_EQ(asked, 0);
    o->SetActive(true);
    EXPECT_EQ(t->text, "<loc_play>");
    t->text = "changed by the game";
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t->text, "changed by the game");
    // The localizer is static and its lambda refers to the local `asked`, so it must be cleared
    // before this test returns.
    Text::localizer = nullptr;
}

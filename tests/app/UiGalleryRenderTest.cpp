/*
 * Renders the interface gallery offscreen and judges it by counting pixels of known colours inside
 * the rectangles the layout reports. SetUp draws the scene once and copies the frame into a pixel
 * array, which the tests then search through RectOf, Count and Near. Without a GL context or a
 * font the tests are skipped.
 */
#include <epoxy/gl.h>
#include <cstdlib>
#include "../platform/EngineTest.h"
#include "../platform/render/OffscreenApp.h"
#include "app/GameApp.h"
#include "platform/engine/EngineContext.h"
#include "app/UiGallery.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Channels are ints, so differences between them can go negative without wrapping.
struct Rgba {
    int r, g, b;
};

// The gallery on a 540 × 960 offscreen screen, rendered as the game renders it.
class UiGalleryRenderTest : public EngineTest {
protected:
    static constexpr int kW = 540, kH = 960;
    void SetUp() override {
        ResetEngine();
        std::string error;
        ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
        if (!InitOffscreenApp(kW, kH)) GTEST_SKIP() << "no GL context here";
        if (!FontAtlas::Get(FontAtlas::DefaultFontPath(), 32)) GTEST_SKIP() << "no font";
        GameApp::InstallEngine();
        // The builder has to be registered before the scene is loaded by name. MasterScene is then
        // added on top without replacing the gallery.
        SceneManager::RegisterBuilder("UiGallery", UiGallery::Build);
        SceneManager::LoadSceneAsync("UiGallery");
        SceneManager::LoadSceneAsync("MasterScene", LoadSceneMode::Additive);
        Frames(30);
        if (const char* dump = std::getenv("POURLINE_GALLERY_DUMP")) Screenshot::Write(dump);
        Graphics::SetRenderTarget(nullptr);
        std::vector<uint8_t> px((size_t)kW * kH * 4);
        // GL returns the bottom row first, which matches the upward y of the screen rectangles, so
        // no flip is needed.
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (size_t i = 0; i < px.size(); i += 4) screen.push_back({px[i], px[i + 1], px[i + 2]});
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there may be no graphics to reset.
        if (Graphics::available()) EngineContext::Reset();
        EngineTest::TearDown();
    }
    // The path is relative to the Gallery object. An unknown path records a failure and yields an
    // empty rectangle, so the test carries on without a null access.
    static Rect RectOf(const char* path) {
        Transform* t = GameObject::Find("Gallery")->transform()->Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject()->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    // The rectangle is cut to the screen and its edges are truncated, with the far edge left out:
    // x from 10.7 to 20.2 covers pixels 10 to 19.
    template <class P> int Count(const Rect& r, P pred) const {
        int n = 0;
        for (int y = std::max(0, (int)r.y); y < std::min(kH, (int)r.yMax()); ++y)
            for (int x = std::max(0, (int)r.x); x < std::min(kW, (int)r.xMax()); ++x) n += pred(screen[(size_t)y * kW + x]) ? 1 : 0;
        return n;
    }
    // Compares each channel separately and ignores alpha. A green of 0.353 becomes 90, so the
    // default tolerance accepts 66 to 114.
    static bool Near(Rgba p, ColorF c, int tolerance = 24) {
        return std::abs(p.r - (int)(c.r * 255)) <= tolerance && std::abs(p.g - (int)(c.g * 255)) <= tolerance &&
               std::abs(p.b - (int)(c.b * 255)) <= tolerance;
    }
    std::vector<Rgba> screen;
};
} // namespace

TEST_F(UiGalleryRenderTest, PanelsAndTextsDrawInsideTheirRectangles) {
    // Card faces fill their sliced panels, corners excepted.
    Rect card = RectOf("Texts");
    // The tight tolerance keeps pure white out: the face's blue is 245, and 255 is 10 away.
    auto face = [](Rgba p) { return Near(p, {1.0f, 0.988f, 0.961f, 1}, 6); };
    EXPECT_GT(Count(card, face), (int)(card.width * card.height * 0.5f));

    // Dark ink of the wrapped small text lies inside its box, on two lines.
    Rect small = RectOf("Texts/Small");
    auto ink = [](Rgba p) { return p.r < 140 && p.g < 140 && p.b < 170; };
    EXPECT_GT(Count(small, ink), 150);
    // With y growing upward, the first line is the strip ending at yMax and the second lies 22
    // pixels lower.
    Rect firstLine{small.x, small.yMax() - 22, small.width, 22}, secondLine{small.x, small.yMax() - 44, small.width, 22};
    EXPECT_GT(Count(firstLine, ink), 60);
    EXPECT_GT(Count(secondLine, ink), 60);
    // The strip runs from 30 to 6 pixels under the card, leaving a small gap below its edge.
    Rect belowCard{card.x, card.y - 30, card.width, 24};
    EXPECT_EQ(Count(belowCard, ink), 0) << "no text spills out of its card";

    // The title's coral letters and the Play button's mint face.
    auto coral = [](Rgba p) { return Near(p, {1.0f, 0.353f, 0.373f, 1}); };
    EXPECT_GT(Count(RectOf("Title"), coral), 400);
    auto mint = [](Rgba p) { return Near(p, {0.239f, 0.863f, 0.518f, 1}); };
    Rect play = RectOf("Buttons/Play");
    EXPECT_GT(Count(play, mint), (int)(play.width * play.height * 0.4f));

    // The scroll view shows one page: its blue tile stops at the view's edges.
    Rect view = RectOf("Pager/View");
    auto blue = [](Rgba p) { return Near(p, {0.184f, 0.549f, 1.0f, 1}); };
    EXPECT_GT(Count(view, blue), (int)(view.width * view.height * 0.3f));
    // Covers everything from one pixel past the view to the right edge of the screen, at the
    // view's height.
    Rect rightOfView{view.xMax() + 1, view.y, kW - view.xMax() - 1, view.height};
    EXPECT_EQ(Count(rightOfView, blue), 0) << "the next pages are clipped";
}

TEST_F(UiGalleryRenderTest, TheFillsShowTheirAmounts) {
    Image* bar = GameObject::Find("Gallery")->transform()->Find("Fills/BarTrack/Bar")->gameObject()->GetComponent<Image>();
    Rect track = RectOf("Fills/BarTrack/Bar");
    auto sun = [](Rgba p) { return Near(p, {1.0f, 0.824f, 0.247f, 1}); };
    // The filled part covers the bar up to its amount (the rounded ends are always drawn).
    int filledColumns = 0;
    // Each one-pixel column counts as filled if its middle four pixels hold any of the bar's
    // colour. On a track 200 wide with an amount of 0.6, about 120 columns are expected, give or
    // take 16.
    for (int x = (int)track.x; x < (int)track.xMax(); ++x)
        filledColumns += Count(Rect{(float)x, track.center().y - 2, 1, 4}, sun) > 0 ? 1 : 0;
    EXPECT_NEAR(filledColumns / track.width, bar->fillAmount, 0.08f);
}

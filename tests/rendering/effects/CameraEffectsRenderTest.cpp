#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include "../../platform/render/RenderFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/system/DataFolder.h"
#include "progression/UserProgress.h"
#include "rendering/CameraEffects.h"
#include "rendering/GaussianBlur.h"
#include "rendering/RetroTV.h"

// The level camera's bloom and retro TV, set up as the main scene sets them, drawn offscreen over
// hand-made scenes and read back pixel by pixel.
namespace {
class CameraEffectsRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        dir = std::filesystem::temp_directory_path() / ("pourline-effects-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(DataFolder::SetPath(dir.string()));
        UserProgress::ResetInstance();
        GameObject* o = camera->gameObject();
        bloom = o->AddComponent<GaussianBlur>();
        bloom->shader = Shader::Find("BloomBlur");
        bloom->opShader = Shader::Find("BloomCombine");
        bloom->dofIllum = 3.0f;
        bloom->iteration = 3;
        ASSERT_TRUE(bloom->shader && bloom->opShader);
        o->AddComponent<RetroTV>();
        effects = o->AddComponent<CameraEffects>();
    }
    void TearDown() override {
        UserProgress::ResetInstance();
        RenderFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    /// A grey band over the whole width of the view, from y0 to y1 (world units).
    static void AddBand(float y0, float y1, float grey) {
        auto tex = std::make_shared<Texture2D>(2, 2);
        for (auto& b : tex->data()) b = 255;
        tex->Apply();
        auto* r = GameObject::Create("band")->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 1);  // 2 × 2 world units, scaled below
        r->color = {grey, grey, grey, 1};
        r->transform()->SetPosition({0, (y0 + y1) / 2, 0});
        r->transform()->SetLocalScale({6, (y1 - y0) / 2, 1});
    }
    /// Mean red over a block of rows at a column range, screen pixels.
    float MeanRed(int x0, int x1, int y0, int y1) {
        float sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) sum += (float)Pixel(x, y).r;
        return sum / (float)n;
    }

    std::filesystem::path dir;
    GaussianBlur* bloom = nullptr;
    CameraEffects* effects = nullptr;
};
} // namespace

TEST_F(CameraEffectsRenderTest, BloomSpreadsTheBrightPartsAndLeavesTheDimOnesAlone) {
    camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    // Bands across the whole view: white over y = 4 (over the threshold), mid grey under y = -4 (under
    // it), the dark background between.
    AddBand(4, 10, 1.0f);
    AddBand(-10, -4, 0.5f);
    Frames(1);
    ASSERT_FALSE(effects->bloomOn()) << "off until the settings say otherwise";
    // A world unit (six pixels) beside each band.
    const Rgba nearWhiteOff = PixelAtWorld({0, 3, 0}), nearGreyOff = PixelAtWorld({0, -3, 0});
    const Rgba whiteOff = PixelAtWorld({0, 7, 0}), greyOff = PixelAtWorld({0, -7, 0});
    const int drawCallsOff = Graphics::drawCallsLastFrame();

    effects->Apply(true, false);
    Frames(1);
    EXPECT_GT(PixelAtWorld({0, 3, 0}).r, nearWhiteOff.r + 10) << "the white glows onto the dark beside it";
    EXPECT_GT(PixelAtWorld({0, 3, 0}).r, PixelAtWorld({0, 1, 0}).r) << "most near the white";
    EXPECT_NEAR(PixelAtWorld({0, -3, 0}).r, nearGreyOff.r, 2) << "a grey under the threshold does not glow";
    EXPECT_NEAR(PixelAtWorld({0, -7, 0}).r, greyOff.r, 2) << "nor does it change";
    EXPECT_GE(PixelAtWorld({0, 7, 0}).r, whiteOff.r);
    EXPECT_GT(Graphics::drawCallsLastFrame(), drawCallsOff);

    Frames(3);
    EXPECT_GT(PixelAtWorld({0, 3, 0}).r, nearWhiteOff.r + 10) << "the blur switches itself off each frame; it stays on";
    effects->Apply(false, false);
    Frames(1);
    EXPECT_EQ(PixelAtWorld({0, 3, 0}).r, nearWhiteOff.r);
    EXPECT_EQ(Graphics::drawCallsLastFrame(), drawCallsOff) << "switched off, the effect draws nothing at all";
}

TEST_F(CameraEffectsRenderTest, RetroTvDrawsScanLinesDarkensTheCornersAndRoundsThemOff) {
    camera->backgroundColor = {0.8f, 0.8f, 0.8f, 1};
    Frames(1);
    const float flat = (float)Pixel(kWidth / 2, kHeight / 2).r;
    EXPECT_EQ(Pixel(0, 0).r, Pixel(kWidth / 2, kHeight / 2).r) << "off: an even picture stays even";

    effects->Apply(false, true);
    ASSERT_TRUE(effects->retroTvOn());
    Frames(1);
    // Rows about the centre: the scan lines make some darker than others, none lighter than the picture.
    int darkest = 255, lightest = 0;
    for (int y = kHeight / 2 - 6; y < kHeight / 2 + 6; ++y) {
        const int r = Pixel(kWidth / 2, y).r;
        darkest = std::min(darkest, r);
        lightest = std::max(lightest, r);
    }
    EXPECT_GT(lightest - darkest, 0.2f * flat) << "scan lines";
    EXPECT_LE(lightest, flat + 1);
    // A block inside the picture near a corner against one at the centre, each over whole scan lines.
    const int period = RetroTV::ScanlinePixels(kHeight, 320);
    const float centre = MeanRed(kWidth / 2 - 2, kWidth / 2 + 2, kHeight / 2, kHeight / 2 + 4 * period);
    const float corner = MeanRed(8, 12, 14, 14 + 4 * period);
    EXPECT_LT(corner, 0.85f * centre) << "vignette";
    EXPECT_EQ(Pixel(0, 0).r, 0) << "the bowed picture leaves the very corner black";
    EXPECT_GT(Pixel(kWidth / 2, 1).r + Pixel(kWidth / 2, 2).r, 0) << "the middle of an edge stays in the picture";
}

TEST_F(CameraEffectsRenderTest, TheStoredSettingsSwitchTheEffects) {
    Frames(1);
    EXPECT_FALSE(effects->bloomOn());
    EXPECT_FALSE(effects->retroTvOn());
    UserProgress::Instance().SetEnableRetroCamera(true);
    CameraEffects::ApplyStored();
    EXPECT_FALSE(effects->bloomOn());
    EXPECT_TRUE(effects->retroTvOn());
    UserProgress::Instance().SetEnableBloom(true);
    UserProgress::Instance().SetEnableRetroCamera(false);
    CameraEffects::ApplyStored();
    EXPECT_TRUE(effects->bloomOn());
    EXPECT_FALSE(effects->retroTvOn());
}

TEST(RetroTVTest, ScanLinesAreWholePixelsAndAtLeastTwo) {
    struct Case {
        int height, count, expected;
    };
    const Case cases[] = {{960, 320, 3}, {2340, 320, 7}, {800, 320, 3}, {128, 320, 2}, {1024, 320, 3}};
    for (const Case& c : cases) EXPECT_EQ(RetroTV::ScanlinePixels(c.height, c.count), c.expected) << c.height;
}

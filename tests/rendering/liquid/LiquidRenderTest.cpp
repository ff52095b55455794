/*
 * Draws the liquid offscreen and judges the result by its pixels. Setup places a hand-made cloud
 * before the camera, with both liquid renderers and a distance field renderer reading the same
 * liquid or its field. A test applies a skin, runs frames so that the change reaches the screen,
 * then samples single points or counts pixels by colour. The quad skin goes through a command
 * buffer on the camera, and the sprite skin must leave none behind.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "../../platform/render/RenderFixture.h"
#include "LiquidCloud.h"
#include "platform/render/Material.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "progression/Skin.h"
#include "rendering/FluidDistanceFieldRenderer.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSkinApplier.h"
#include "rendering/FluidSpritesRenderer.h"

namespace {
// The game's liquid renderers over a hand-made cloud, drawn offscreen: a disc of liquid of radius 25
// around (0, 20) and one lonely particle at (0, -60), seen by a camera 100 × 200 world units wide.
class LiquidRenderTest : public RenderFixture {
protected:
    // The cloud and the expected pixels are both derived from these constants, so they move
    // together.
    static constexpr Vec2 kCenter{0, 20};
    static constexpr float kRadius = 25;
    static constexpr Vec2 kLonely{0, -60};

    void SetUp() override {
        RenderFixture::SetUp();
        // When the base fixture skips, the rest of the setup is left out; googletest then does not
        // run the test body either.
        if (IsSkipped()) return;
        // Half the visible height, so the view is 200 units tall.
        camera->orthographicSize = 100;
        // About π × 25² / 9 ≈ 218 grid points, which with the lonely one stay well within the 512
        // slots.
        auto cloud = DiscCloud(kCenter, kRadius, 3);
        cloud.push_back(kLonely);
        FillFluid(fluid, 512, cloud);

        quad = GameObject::Create("FluidQuad")->AddComponent<FluidQuad>();
        sprites = GameObject::Create("FluidSprites")->AddComponent<FluidSpritesRenderer>();
        sprites->fluid = &fluid;
        field = camera->gameObject()->AddComponent<FluidDistanceFieldRenderer>();
        field->fluid = &fluid;
        field->fluidQuad = quad;

        quadSkin.renderType = FluidRenderType::Quad;
        quadSkin.fluidMaterial = Material::Create("FluidLiquid");
        quadSkin.fluidColor = {0.1f, 0.45f, 0.95f, 1};

        // Plain white, so a sprite shows its vertex colour unchanged.
        auto white = std::make_shared<Texture2D>(4, 4);
        white->SetPixels(std::vector<ColorF>(16, ColorF{1, 1, 1, 1}));
        white->Apply();
        spriteSkin.renderType = FluidRenderType::Sprites;
        spriteSkin.fluidMaterial = Material::Create("FluidSprite");
        spriteSkin.fluidSprite = Sprite::Create(white);
        spriteSkin.particleRadius = 2;
    }

    // Pixels of the screen looking like the quad skin's colour.
    int SkinColoured() {
        // The skin's colour is about (25, 115, 242), which passes with room for shading. White
        // fails because its blue does not exceed its red.
        return Count([](Rgba p) { return p.b > 150 && p.b > p.r + 80 && p.g > 40; });
    }
    static float DiscPixels() {
        // 200 world units fill kHeight pixels, so the radius is 25 / 200 of the height.
        float r = kRadius * kHeight / 200.0f;
        return 3.14159f * r * r;
    }

    Fluid fluid;
    FluidQuad* quad = nullptr;
    FluidSpritesRenderer* sprites = nullptr;
    FluidDistanceFieldRenderer* field = nullptr;
    Skin quadSkin, spriteSkin;
};
} // namespace

TEST_F(LiquidRenderTest, DistanceFieldPathPaintsTheCloudInTheSkinColourAndNothingElse) {
    FluidSkinApplier::ApplySkin(quadSkin, quad, sprites);
    Frames(1);
    // Writes the picture to the path in the variable, for looking at by eye; without the variable
    // nothing is written.
    if (const char* out = std::getenv("POURLINE_LIQUID_SHOT")) Screenshot::Write(out);

    Rgba inside = PixelAtWorld({kCenter.x, kCenter.y, 0});
    // The expected colour is about (24, 109, 230), and the wide tolerance leaves room for shading.
    EXPECT_NEAR(inside.r, 0.1f * 255 * 0.95f, 40);
    EXPECT_NEAR(inside.g, 0.45f * 255 * 0.95f, 40);
    EXPECT_NEAR(inside.b, 0.95f * 255 * 0.95f, 40);
    // Points 17.5 units right of and below the centre, well inside the rim at 25.
    for (Vec2 p : {kCenter + Vec2{kRadius * 0.7f, 0}, kCenter + Vec2{0, -kRadius * 0.7f}}) {
        Rgba c = PixelAtWorld({p.x, p.y, 0});
        EXPECT_GT(c.b, 150) << p.x << ", " << p.y;
        EXPECT_GT(c.b, c.r + 80);
    }
    // Clear beyond the cloud's rim, and the lonely particle draws no blob.
    for (Vec2 p : {kCenter + Vec2{0, kRadius + 12}, kCenter + Vec2{kRadius + 12, 0}, kLonely, Vec2{40, -90}}) {
        Rgba c = PixelAtWorld({p.x, p.y, 0});
        EXPECT_LT(c.r + c.g + c.b, 30) << p.x << ", " << p.y;
    }
    int covered = SkinColoured();
    // The bounds are loose because blobs reach past the outermost particle centres. A reach of 6
    // would give a radius of 31 and (31 / 25)² ≈ 1.54 times the area.
    EXPECT_GT(covered, 0.8f * DiscPixels());
    EXPECT_LT(covered, 1.8f * DiscPixels());
    EXPECT_EQ(camera->commandBufferCount(), 1) << "attached for this render";
}

TEST_F(LiquidRenderTest, SpritesSkinLeavesNoCommandBufferAndNoField) {
    FluidSkinApplier::ApplySkin(spriteSkin, quad, sprites);
    Frames(2);
    EXPECT_EQ(camera->commandBufferCount(), 0);
    // Checked before a quad skin is applied, since that is what would set the field.
    EXPECT_FALSE(Shader::globals().Has(Shader::PropertyToID("_FluidDistanceField")));

    // Going to the quad and back shows that the buffer is taken off again, not just never
    // attached.
    FluidSkinApplier::ApplySkin(quadSkin, quad, sprites);
    Frames(1);
    EXPECT_EQ(camera->commandBufferCount(), 1);
    FluidSkinApplier::ApplySkin(spriteSkin, quad, sprites);
    Frames(1);
    EXPECT_EQ(camera->commandBufferCount(), 0) << "switching to sprites takes the buffer off";
    EXPECT_EQ(SkinColoured(), 0);

    // The quad skin alone is not enough: the field renderer must be enabled too.
    field->SetEnabled(false);
    FluidSkinApplier::ApplySkin(quadSkin, quad, sprites);
    Frames(1);
    EXPECT_EQ(camera->commandBufferCount(), 0) << "a disabled renderer draws no field";
}

TEST_F(LiquidRenderTest, SpriteRendererDrawsTheFirstColouringFlag) {
    // One random colour (red, the only palette entry) comes before radial colours, which would be a rainbow.
    spriteSkin.spriteColors = {{1, 0, 0, 1}};
    spriteSkin.useOneRandomColor = true;
    spriteSkin.radialColors = true;
    FluidSkinApplier::ApplySkin(spriteSkin, quad, sprites);
    Frames(1);
    int red = Count([](Rgba p) { return p.r > 200 && p.g < 40 && p.b < 40; });
    // Counts lit pixels that are not clearly red; near-black background is left out by the
    // threshold of 60.
    int other = Count([](Rgba p) { return p.r + p.g + p.b > 60 && !(p.r > 200 && p.g < 40 && p.b < 40); });
    // Particles lie 3 units apart and a sprite of radius 2 is 4 wide, so neighbouring sprites
    // overlap.
    EXPECT_GT(red, 0.6f * DiscPixels());
    EXPECT_EQ(other, 0);
    Rgba lonely = PixelAtWorld({kLonely.x, kLonely.y, 0});
    EXPECT_GT(lonely.r, 200) << "sprites draw every particle, lonely or not";
}

/*
 * Checks the resources the distance field renderer builds at start, and the arithmetic behind the
 * liquid's blur and the hidden sprites. The fixture fills a liquid by hand, puts the renderer on a
 * camera and runs one frame, so its test begins with the blob texture, mesh and command buffer in
 * place. The remaining tests call static functions on small tables of input and expected output
 * and need no scene.
 */
#include <gtest/gtest.h>
#include "../../platform/EngineTest.h"
#include "LiquidCloud.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "rendering/FluidDistanceFieldRenderer.h"
#include "rendering/FluidQuad.h"
#include "rendering/GaussianBlur.h"
#include "rendering/HiddenSprite.h"
#include "rendering/QuadsMesh.h"

namespace {
class DistanceFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The grid has 33 points inside the disc, which fits the 64 slots; FillFluid needs a
        // capacity no smaller than the number of positions.
        FillFluid(fluid, 64, DiscCloud({0, 0}, 10, 3));
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->AddComponent<Camera>();
        renderer = cameraObject->AddComponent<FluidDistanceFieldRenderer>();
        renderer->fluid = &fluid;
        renderer->distanceFieldParticleRadius = 99;  // Start resets it
        GameObject::Create("FluidQuad")->AddComponent<FluidQuad>();
        // The renderer's Start runs in this frame, so its inputs are set beforehand.
        Frames(1);
    }
    // Owned by the fixture; the renderer keeps only a pointer to it.
    Fluid fluid;
    FluidDistanceFieldRenderer* renderer = nullptr;
};
} // namespace

TEST_F(DistanceFieldTest, StartBuildsTheBlobTextureAndTheMeshOnce) {
    EXPECT_FLOAT_EQ(renderer->distanceFieldParticleRadius, 6);
    ASSERT_TRUE(renderer->materialNoGPUI);
    const Texture2D* blob = renderer->blobTexture();
    ASSERT_TRUE(blob);
    EXPECT_EQ(renderer->materialNoGPUI->mainTexture(), TextureRef(blob));
    EXPECT_EQ(blob->width(), 8);
    EXPECT_EQ(blob->format(), TextureFormat::Alpha8);
    // The peak sits on pixel (4, 4), at 0.1 × the density at 0 (about 20 of 255); corners are empty.
    EXPECT_EQ(blob->data()[4 * 8 + 4], 20);
    EXPECT_EQ(blob->data()[0], 0);
    // Pixel (1, 4) lies on the peak's row, three pixels to the left, so this checks the falloff.
    EXPECT_LT(blob->data()[4 * 8 + 1], blob->data()[4 * 8 + 4]);
    // The mesh has a fixed capacity that does not follow the liquid's 64 slots.
    EXPECT_EQ(renderer->fluidMesh()->capacity(), 5000);
    EXPECT_EQ(renderer->commandBuffer()->name, "Fluid Rendering Command Buffer");

    auto buffer = renderer->commandBuffer();
    // Nothing has changed since Start, so the same buffer and texture must survive both this call
    // and the frames after it.
    renderer->Reinit();
    Frames(2);
    EXPECT_EQ(renderer->commandBuffer(), buffer) << "unchanged parameters rebuild nothing";
    EXPECT_EQ(renderer->blobTexture(), blob);

    // The texture size is one of the parameters that make Reinit build anew.
    renderer->distanceFieldParticleTextureSize = 16;
    renderer->Reinit();
    EXPECT_NE(renderer->commandBuffer(), buffer);
    EXPECT_EQ(renderer->blobTexture()->width(), 16);
}

TEST(DistanceFieldMathTest, GaussianWeightIsTheNormalDensityWithHalfDeviation) {
    // With deviation 0.5 the peak is 1 / (0.5 × √(2π)) ≈ 0.798, and at distance 1 the exponent is
    // -1 / (2 × 0.25) = -2.
    EXPECT_NEAR(FluidDistanceFieldRenderer::CalcGaussianWeight(0), 0.7978849f, 1e-6f);
    EXPECT_NEAR(FluidDistanceFieldRenderer::CalcGaussianWeight(1), 0.7978849f * std::exp(-2.0f), 1e-6f);
    EXPECT_NEAR(FluidDistanceFieldRenderer::CalcGaussianWeight(-0.5f), FluidDistanceFieldRenderer::CalcGaussianWeight(0.5f), 1e-7f);
}

TEST(GaussianBlurTest, DownSampledSizes) {
    struct Case {
        DownSampleMode mode;
        int w, h, expectedW, expectedH;
    };
    // Sizes are cut down to whole pixels: 541 / 4 = 135.25 gives 135 and 963 / 4 = 240.75 gives
    // 240.
    const Case cases[] = {{DownSampleMode::Quarter, 1080, 1920, 270, 480},
                          {DownSampleMode::Half, 1080, 1920, 540, 960},
                          {DownSampleMode::Off, 1080, 1920, 1080, 1920},
                          {DownSampleMode::Quarter, 541, 963, 135, 240}};
    for (const Case& c : cases) {
        EXPECT_EQ(GaussianBlur::DownSampled(c.w, c.mode), c.expectedW);
        EXPECT_EQ(GaussianBlur::DownSampled(c.h, c.mode), c.expectedH);
    }
}

TEST(HiddenSpriteTest, MaskRectIsTheSpriteInsideTheLevelPicture) {
    auto texture = [](int w, int h) { return std::make_shared<Texture2D>(w, h); };
    auto level = Sprite::Create(texture(1000, 2000));  // 10 × 20 world units, centred
    auto own = Sprite::Create(texture(100, 200));      // 1 × 2
    struct Case {
        Vec3 localPosition;
        Vec4 expected;
    };
    // The rectangle is (left, bottom, right, top) as fractions of the level picture. At the centre
    // the sprite spans -0.5 to 0.5 of a picture running from -5 to 5, so its left edge is (-0.5 +
    // 5) / 10 = 0.45.
    const Case cases[] = {
        {{0, 0, 0}, {0.45f, 0.45f, 0.55f, 0.55f}},
        {{-4.5f, -9, 0}, {0, 0, 0.1f, 0.1f}},  // lower-left corner of the picture
        {{4.5f, 9, 5}, {0.9f, 0.9f, 1, 1}},     // upper right; depth plays no part
    };
    for (const Case& c : cases) {
        Vec4 r = HiddenSprite::MaskUVRect(*own, c.localPosition, *level);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-5f);
        EXPECT_NEAR(r.w, c.expected.w, 1e-5f);
    }
    // A sprite pivoted at its lower-left corner starts at its position.
    auto corner = Sprite::Create(texture(100, 200), {0, 0});
    Vec4 r = HiddenSprite::MaskUVRect(*corner, {0, 0, 0}, *level);
    // The sprite now runs from 0 to 1 across and 0 to 2 up: left is (0 + 5) / 10 = 0.5 and top is
    // (2 + 10) / 20 = 0.6.
    EXPECT_NEAR(r.x, 0.5f, 1e-5f);
    EXPECT_NEAR(r.w, 0.6f, 1e-5f);
}

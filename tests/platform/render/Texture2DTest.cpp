/*
 * Checks texel storage, whole-picture writes, filtering and image loading of a CPU-side texture,
 * each on a picture of at most three pixels a side so that results can be worked out by hand.
 */
#include <gtest/gtest.h>
#include "platform/render/Texture2D.h"

namespace {
TEST(Texture2D, FormatsReadBackAsColours) {
    Texture2D rgba(1, 1, TextureFormat::RGBA32);
    rgba.SetPixel(0, 0, {1, 0.5f, 0, 0.2f});
    // Channels scale by 255 and round to nearest: 0.5 gives 127.5, stored as 128, and 0.2 gives
    // 51.
    EXPECT_EQ(rgba.data(), (std::vector<uint8_t>{255, 128, 0, 51}));
    Texture2D rgb(1, 1, TextureFormat::RGB24);
    rgb.SetPixel(0, 0, {0, 1, 0, 0});
    // RGB24 has no room for alpha, so the 0 written above reads back as 1.
    EXPECT_EQ(rgb.GetPixel(0, 0), (ColorF{0, 1, 0, 1}));
    Texture2D alpha(1, 1, TextureFormat::Alpha8);
    alpha.SetPixel(0, 0, {0, 0, 0, 1});
    EXPECT_EQ(alpha.data().size(), 1u);
    EXPECT_EQ(alpha.GetPixel(0, 0), (ColorF{1, 1, 1, 1}));
}

TEST(Texture2D, SetPixelsNeedsAFullPicture) {
    Texture2D t(2, 1);
    uint64_t v = t.version();
    // One colour for two pixels is refused, and the version must not move.
    EXPECT_FALSE(t.SetPixels({{1, 1, 1, 1}}));
    EXPECT_EQ(t.version(), v);
    EXPECT_TRUE(t.SetPixels({{1, 0, 0, 1}, {0, 1, 0, 1}}));
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.GetPixels()[1], (ColorF{0, 1, 0, 1}));
}

TEST(Texture2D, BilinearBetweenPixelCentres) {
    Texture2D t(2, 1, TextureFormat::Alpha8);
    t.SetPixels({{1, 1, 1, 0}, {1, 1, 1, 1}});
    t.wrapMode = TextureWrapMode::Clamp;
    // Centres lie at (i + 0.5) / width, here 0.25 and 0.75, so 0.5 is an even blend.
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.25f, 0.5f).a, 0);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.5f, 0.5f).a, 0.5f);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.75f, 0.5f).a, 1);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(1.5f, 0.5f).a, 1);
    t.wrapMode = TextureWrapMode::Repeat;
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(1.25f, 0.5f).a, 0);
    // Half a pixel left of the first centre, Repeat blends in the last pixel: (0 + 1) / 2.
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0, 0.5f).a, 0.5f);
}

TEST(Texture2D, LoadImageRefusesOtherBytesAndKeepsThePicture) {
    Texture2D t(3, 3, TextureFormat::RGB24);
    EXPECT_FALSE(t.LoadImage({'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_FALSE(t.LoadImage({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}));  // truncated PNG
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.format(), TextureFormat::RGB24);
}
} // namespace

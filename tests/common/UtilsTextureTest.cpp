#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <stb_image_write.h>
#include "common/UtilsTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "platform/system/Files.h"

namespace {
// A 2 × 2 picture whose red channel runs 0 | 255 from left to right on both rows.
Texture2D Gradient(TextureWrapMode wrap) {
    Texture2D t(2, 2, TextureFormat::RGBA32);
    t.SetPixels({{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}});
    t.wrapMode = wrap;
    return t;
}

std::vector<int> RedRow(const Texture2D& t, int y) {
    std::vector<int> row;
    for (int x = 0; x < t.width(); ++x) row.push_back(t.data()[(y * t.width() + x) * 4]);
    return row;
}

TEST(UtilsScaleTexture, SamplesPixelCornersBilinearly) {
    // u = x / 4 falls on -0.5, 0, 0.5, 1 in source pixels (centres at 0 and 1): clamped, the first two
    // sample the left pixel, then halfway, then the right pixel.
    auto clamped = Utils::ScaleTexture(Gradient(TextureWrapMode::Clamp), 4, 4);
    ASSERT_EQ(clamped->width(), 4);
    ASSERT_EQ(clamped->height(), 4);
    EXPECT_EQ(clamped->format(), TextureFormat::RGBA32);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(RedRow(*clamped, y), (std::vector<int>{0, 0, 128, 255})) << y;
    // Repeating, the first column blends in the right edge.
    auto repeated = Utils::ScaleTexture(Gradient(TextureWrapMode::Repeat), 4, 4);
    EXPECT_EQ(RedRow(*repeated, 0), (std::vector<int>{128, 0, 128, 255}));
}

TEST(UtilsScaleTexture, KeepsFormatAndWritesTheResultsOwnPixelCount) {
    Texture2D alpha(2, 1, TextureFormat::Alpha8);
    alpha.SetPixels({{1, 1, 1, 0}, {1, 1, 1, 1}});
    alpha.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(Utils::ScaleTexture(alpha, 3, 1)->format(), TextureFormat::Alpha8);

    // A 2 × 2 result filled from a 4-wide target layout: only its four pixels are written, row 0 of the layout.
    Texture2D result(2, 2, TextureFormat::RGBA32);
    uint64_t before = result.version();
    Utils::ScaleTexture(result, Gradient(TextureWrapMode::Clamp), 4, 4);
    EXPECT_EQ(RedRow(result, 0), (std::vector<int>{0, 0}));
    EXPECT_EQ(RedRow(result, 1), (std::vector<int>{128, 255}));
    EXPECT_GT(result.version(), before);
}

TEST(UtilsLoadTexture, PngRoundTripMissingAndBroken) {
    const auto dir = std::filesystem::temp_directory_path() / "pourline_geom_tests";
    std::filesystem::create_directories(dir);
    // Top row (file order) red, bottom row blue, opaque: decodes to RGB24 with the bottom row first.
    const unsigned char rgb[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    const std::string png = (dir / "tiny.png").string();
    ASSERT_TRUE(stbi_write_png(png.c_str(), 2, 2, 3, rgb, 6));
    auto t = Utils::LoadTexture(png);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->format(), TextureFormat::RGB24);
    EXPECT_EQ(t->GetPixel(0, 0), (ColorF{0, 0, 1, 1}));
    EXPECT_EQ(t->GetPixel(1, 1), (ColorF{1, 0, 0, 1}));

    EXPECT_FALSE(Utils::LoadTexture((dir / "missing.png").string()));
    const std::string junk = (dir / "junk.png").string();
    ASSERT_TRUE(Files::WriteAll(junk, "not a picture"));
    std::vector<std::string> lines;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel, const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(Utils::LoadTexture(junk));
    Log::SetListener(nullptr);
    Log::SetQuiet(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("junk.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}
} // namespace

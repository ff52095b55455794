#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <stb_image_write.h>
#include "platform/render/VectorArt.h"
#include "platform/runtime/Log.h"
#include "platform/system/Assets.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ArtFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(Assets::Path("art")))
        if (e.path().extension() == ".svg") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

/// Share of pixels with any alpha, and of pixels that are nearly opaque.
struct Coverage {
    double any = 0, opaque = 0;
};
Coverage CoverageOf(const Texture2D& t) {
    int any = 0, opaque = 0;
    for (size_t i = 3; i < t.data().size(); i += 4) {
        any += t.data()[i] > 0;
        opaque += t.data()[i] > 230;
    }
    const double n = (double)t.width() * t.height();
    return {any / n, opaque / n};
}

/// Captures error lines while alive.
struct ErrorLog {
    std::vector<std::string> lines;
    ErrorLog() {
        Log::SetQuiet(true);
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLog() {
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
    }
};

std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(VectorArt, EveryArtFileLoadsWithVisibleCoverage) {
    const auto files = ArtFiles();
    ASSERT_GE(files.size(), 8u);
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        auto t = VectorArt::LoadTexture(file, 64);
        ASSERT_TRUE(t);
        EXPECT_EQ(std::max(t->width(), t->height()), 64);
        EXPECT_EQ(t->format(), TextureFormat::RGBA32);
        const Coverage c = CoverageOf(*t);
        // Pictures fill a good part of their square but keep transparent margins around them.
        EXPECT_GT(c.any, 0.25);
        EXPECT_LT(c.any, 0.95);
    }
}

TEST(VectorArt, ShippedSpritesAreSolidExceptTheHiddenCoin) {
    for (const char* name : {"fly", "coin", "key", "crystal", "tap", "fly_burst_1"}) {
        SCOPED_TRACE(name);
        auto t = VectorArt::LoadTexture(Assets::Path(std::string("art/") + name + ".svg"), 64);
        ASSERT_TRUE(t);
        const Coverage c = CoverageOf(*t);
        EXPECT_GT(c.opaque / c.any, 0.8);
    }
    // The hidden coin is a faint ghost of the coin: mostly translucent.
    auto hidden = VectorArt::LoadTexture(Assets::Path("art/hidden_coin.svg"), 64);
    ASSERT_TRUE(hidden);
    const Coverage c = CoverageOf(*hidden);
    EXPECT_LT(c.opaque / c.any, 0.2);
}

TEST(VectorArt, PixelsAreStraightAlphaFromTheBottomRowUp) {
    // Top half opaque red, bottom half half-transparent white.
    const std::string path = WriteTemp("halves.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
             <rect x="0" y="0" width="20" height="5" fill="#FF0000"/>
             <rect x="0" y="5" width="20" height="5" fill="#FFFFFF" fill-opacity="0.5"/></svg>)");
    auto t = VectorArt::LoadTexture(path, 40);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 40);
    EXPECT_EQ(t->height(), 20);
    const ColorF top = t->GetPixel(20, 15), bottom = t->GetPixel(20, 4);
    EXPECT_NEAR(top.r, 1, 1e-6);
    EXPECT_NEAR(top.g, 0, 1e-6);
    EXPECT_NEAR(top.a, 1, 1e-6);
    // Straight alpha: the colour stays white however transparent the pixel is.
    EXPECT_NEAR(bottom.r, 1, 0.01);
    EXPECT_NEAR(bottom.g, 1, 0.01);
    EXPECT_NEAR(bottom.a, 0.5, 0.01);
}

TEST(VectorArt, SpriteHasTheAskedWorldSize) {
    const std::string path = WriteTemp("wide.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20"/></svg>)");
    auto s = VectorArt::LoadSprite(path, 128, 32);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "wide");
    EXPECT_FLOAT_EQ(s->size().x, 32);
    EXPECT_FLOAT_EQ(s->size().y, 16);
    EXPECT_FLOAT_EQ(s->pivot.x, 0.5f);
    auto fly = VectorArt::LoadArtSprite("fly", 64, 30);
    ASSERT_TRUE(fly);
    EXPECT_FLOAT_EQ(fly->size().x, 30);
}

TEST(VectorArt, ErrorsNameTheFile) {
    const std::string broken = WriteTemp("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    const std::string sizeless = WriteTemp("sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>");
    const std::string missing = ::testing::TempDir() + "no_such_picture.svg";
    struct Case {
        std::string path;
        int pixels;
        float world;
    };
    for (const Case& c : {Case{missing, 64, 1}, Case{broken, 64, 1}, Case{sizeless, 64, 1},
                          Case{Assets::Path("art/coin.svg"), 0, 1}, Case{Assets::Path("art/coin.svg"), 64, 0}}) {
        SCOPED_TRACE(c.path);
        ErrorLog log;
        EXPECT_FALSE(VectorArt::LoadSprite(c.path, c.pixels, c.world));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.path), std::string::npos) << log.lines[0];
    }
}

// Every sprite at the size a phone shows it (about 30 world units at ~3.4 pixels per unit ≈ 100 pixels),
// over the level's warm paper background and over the blue liquid. The outline must set each sprite apart
// from both; the sheet is kept in the temp folder for a look by eye.
TEST(VectorArt, SpritesStandOutOnPaperAndOnLiquid) {
    // Particle pictures are white masks the liquid tints at draw time; they never sit on the paper as they are.
    auto files = ArtFiles();
    std::erase_if(files, [](const std::string& f) { return f.find("/particle_") != std::string::npos; });
    constexpr int cell = 100, pad = 8;
    const ColorF backgrounds[] = {{0xF5 / 255.f, 0xF0 / 255.f, 0xE3 / 255.f, 1}, {0.16f, 0.45f, 0.90f, 1}};
    const int cols = (int)files.size(), w = cols * (cell + pad) + pad, h = 2 * (cell + pad) + pad;
    std::vector<uint8_t> sheet((size_t)w * h * 3);
    for (int row = 0; row < 2; ++row) {
        const ColorF bg = backgrounds[row];
        for (int y = row * (cell + pad); y < (row + 1) * (cell + pad) + pad; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &sheet[((size_t)y * w + x) * 3];
                p[0] = (uint8_t)(bg.r * 255), p[1] = (uint8_t)(bg.g * 255), p[2] = (uint8_t)(bg.b * 255);
            }
        for (int i = 0; i < cols; ++i) {
            SCOPED_TRACE(files[i]);
            auto t = VectorArt::LoadTexture(files[i], cell);
            ASSERT_TRUE(t);
            double contrastSum = 0;
            int covered = 0;
            for (int y = 0; y < t->height(); ++y)
                for (int x = 0; x < t->width(); ++x) {
                    const ColorF c = t->GetPixel(x, t->height() - 1 - y);  // the sheet runs top-down
                    const ColorF out{c.r * c.a + bg.r * (1 - c.a), c.g * c.a + bg.g * (1 - c.a), c.b * c.a + bg.b * (1 - c.a), 1};
                    uint8_t* p = &sheet[((size_t)(pad + row * (cell + pad) + y) * w + pad + i * (cell + pad) + x) * 3];
                    p[0] = (uint8_t)(out.r * 255 + 0.5f), p[1] = (uint8_t)(out.g * 255 + 0.5f), p[2] = (uint8_t)(out.b * 255 + 0.5f);
                    if (c.a > 0.1f) {
                        contrastSum += std::fabs(out.r - bg.r) + std::fabs(out.g - bg.g) + std::fabs(out.b - bg.b);
                        ++covered;
                    }
                }
            ASSERT_GT(covered, 0);
            // Mean colour distance (sum over r, g, b) of the sprite's pixels from the background.
            EXPECT_GT(contrastSum / covered, files[i].find("hidden") != std::string::npos ? 0.15 : 0.5);
        }
    }
    const std::string out = ::testing::TempDir() + "pourline_art_contact_sheet.png";
    EXPECT_TRUE(stbi_write_png(out.c_str(), w, h, 3, sheet.data(), w * 3));
}

} // namespace

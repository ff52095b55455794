/*
 * Renders the shipped skins as small pictures and judges them by their pixels: enough liquid, no
 * two alike, the right colour. The fixture loads the skin file once per test and keeps raw
 * pointers to the skins beside the lists that own them; two helpers reduce pictures to a single
 * number. Other tests check that rendering leaves the shared material, the random stream and the
 * camera count alone, that the preview liquid is packed densely enough, and that the sheet of
 * previews has the expected size on disk.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include "../../platform/render/RenderFixture.h"
#include "fluid/Fluid.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Random.h"
#include "progression/SkinFile.h"
#include "rendering/SkinPreview.h"
#include "rendering/SkinPreviewSheet.h"

namespace {
constexpr int kSize = 64;

class SkinPreviewTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip inside the base set-up returns only from that function, so it has to be looked
        // for here before any skins are loaded.
        if (IsSkipped()) return;
        std::string error;
        auto loaded = SkinFile::Load(SkinFile::DefaultPath(), &error);
        ASSERT_TRUE(loaded) << error;
        // The lists take ownership first, because the raw pointers gathered next are valid only as
        // long as these lists hold the skins.
        lists = std::move(*loaded);
        for (auto* list : {&lists.coinsSkins, &lists.chestSkins, &lists.rewardedSkins, &lists.dailySkins})
            for (auto& s : *list) skins.push_back(s.get());
    }

    // Share of pixels that are not the background.
    static float Covered(const Texture2D& t) {
        const ColorF bg = SkinPreview::kDefaultBackground;
        const auto& d = t.data();
        int n = 0;
        for (size_t i = 0; i < d.size(); i += 4) {
            int diff = std::abs(d[i] - (int)(bg.r * 255)) + std::abs(d[i + 1] - (int)(bg.g * 255)) + std::abs(d[i + 2] - (int)(bg.b * 255));
            // The three colour differences are added and alpha is left out. A pixel off by 10 in
            // each channel sums to 30 and still counts as background; one more step in any channel
            // makes it liquid.
            n += diff > 30 ? 1 : 0;
        }
        return (float)n / (float)(d.size() / 4);
    }
    // Mean difference per channel, 0..255.
    static float Difference(const Texture2D& a, const Texture2D& b) {
        double sum = 0;
        // Alpha bytes are in the sum and in the divisor, and the second picture must be at least
        // as large as the first. With equal alpha, a difference of 3 in each colour channel gives
        // 9 / 4 = 2.25, just past the limit of 2 used below.
        for (size_t i = 0; i < a.data().size(); ++i) sum += std::abs(a.data()[i] - b.data()[i]);
        return (float)(sum / (double)a.data().size());
    }

    SkinFile::Lists lists;
    std::vector<Skin*> skins;
};
} // namespace

TEST_F(SkinPreviewTest, EveryShippedSkinShowsLiquidAndNoTwoLookAlike) {
    std::vector<std::shared_ptr<Texture2D>> previews;
    for (Skin* s : skins) {
        auto p = SkinPreview::Render(*s, kSize);
        ASSERT_TRUE(p) << s->name;
        ASSERT_EQ(p->width(), kSize);
        float covered = Covered(*p);
        EXPECT_GT(covered, 0.12f) << s->name << ": hardly any liquid";
        EXPECT_LT(covered, 0.7f) << s->name << ": the liquid fills the picture";
        // One picture is kept per skin, in the same order, so an index into the previews is also
        // an index into the skins when the pairs are compared.
        previews.push_back(p);
    }
    for (size_t a = 0; a < previews.size(); ++a)
        for (size_t b = a + 1; b < previews.size(); ++b)
            EXPECT_GT(Difference(*previews[a], *previews[b]), 2.0f) << skins[a]->name << " looks like " << skins[b]->name;
}

TEST_F(SkinPreviewTest, APreviewIsTheSkinsOwnLookAndLeavesTheGameAsItWas) {
    Skin* quadSkin = lists.coinsSkins[0].get();
    ASSERT_EQ(quadSkin->renderType, FluidRenderType::Quad);
    ColorF before = quadSkin->fluidMaterial->GetColor("_FluidColor");
    Skin* other = lists.coinsSkins[1].get();
    ASSERT_EQ(other->fluidMaterial, quadSkin->fluidMaterial) << "the two skins share the game's material";

    // The stream is seeded and its first number noted, then seeded again before rendering. If the
    // preview drew even one colour number, the next draw would be a later one in the sequence.
    Random::InitState(5);
    uint32_t expected = Random::Colours().NextUInt();
    Random::InitState(5);
    auto p = SkinPreview::Render(*other, kSize);
    EXPECT_EQ(Random::Colours().NextUInt(), expected) << "the colours' random stream moved";
    EXPECT_EQ(quadSkin->fluidMaterial->GetColor("_FluidColor"), before) << "the shared material took the preview's colour";
    EXPECT_EQ(GameObject::FindObjectsOfType<Camera>().size(), 1u) << "the preview camera is still about";

    // The puddle's middle, a little above the bottom of the picture, is the skin's colour.
    ASSERT_TRUE(p);
    // With a size of 64 this is column 32, row 12.
    ColorF c = p->GetPixel(kSize / 2, kSize / 5);
    EXPECT_NEAR(c.r, other->fluidColor.r, 0.12f);
    EXPECT_NEAR(c.g, other->fluidColor.g, 0.12f);
    EXPECT_NEAR(c.b, other->fluidColor.b, 0.12f);
}

TEST_F(SkinPreviewTest, PreviewLiquidHasTheGamesDensity) {
    Fluid fluid;
    SkinPreview::FillPreviewLiquid(fluid);
    ASSERT_GT(fluid.particlesCount, 150);
    int inBulk = 0;
    // Counts the particles well inside the liquid; those at the surface have fewer neighbours, so
    // only a third of the total has to reach 18.
    for (int i = 0; i < fluid.particlesCount; ++i) inBulk += fluid.particles[(size_t)i].neighboursCount >= 18 ? 1 : 0;
    // The size-by-count skins are tuned for the 18 to 27 neighbours of the game's settled liquid.
    EXPECT_GT(inBulk, fluid.particlesCount / 3);
    int pairs = 0;
    for (int i = 0; i < fluid.particlesCount; ++i) pairs += fluid.particles[(size_t)i].neighboursCount;
    // Each pair is counted once by both of its particles, so the neighbour counts add up to twice
    // the number of pairs.
    EXPECT_EQ(pairs, 2 * fluid.pairsCount);
}

TEST_F(SkinPreviewTest, SheetIsWrittenAndAPathThatCannotBeWrittenIsReported) {
    std::string path = ::testing::TempDir() + "skin-previews-test.png";
    // The rows differ in length on purpose: the sheet is as wide as the longer row, two cells, and
    // as high as the two rows.
    std::vector<std::vector<const Skin*>> rows{{skins[0], skins[1]}, {skins[2]}};
    std::string error;
    ASSERT_TRUE(SkinPreviewSheet::Write(path, rows, &error)) << error;
    Texture2D sheet(1, 1);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<uint8_t> bytes;
    // The character is held in an int because EOF lies outside the byte range; in a char, a 0xFF
    // byte of the picture could be taken for the end.
    for (int ch; (ch = std::fgetc(f)) != EOF;) bytes.push_back((uint8_t)ch);
    std::fclose(f);
    ASSERT_TRUE(sheet.LoadImage(bytes));
    const int cell = SkinPreviewSheet::kCell, gap = SkinPreviewSheet::kGap;
    // One gap stands before the first cell and one after each cell, which makes three gaps for two
    // cells.
    EXPECT_EQ(sheet.width(), gap + 2 * (cell + gap));
    EXPECT_EQ(sheet.height(), gap + 2 * (cell + gap));
    std::remove(path.c_str());

    Log::SetQuiet(true);
    EXPECT_FALSE(SkinPreviewSheet::Write("/no/such/folder/sheet.png", rows, &error));
    Log::SetQuiet(false);
    EXPECT_NE(error.find("/no/such/folder/sheet.png: cannot be written"), std::string::npos) << error;
}

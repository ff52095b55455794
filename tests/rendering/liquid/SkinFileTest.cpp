/*
 * Checks that the skin list shipped with the game loads and is varied enough, and that a broken
 * list is refused with a message a person can act on. The first test gathers the skins of the four
 * lists into one vector and collects the distinct render types and colouring modes in sets. The
 * second feeds short JSON texts to the parser and looks for a fixed piece of text in each error,
 * then tries a path that does not exist.
 */
#include <gtest/gtest.h>
#include <set>
#include "platform/runtime/Log.h"
#include "progression/SkinFile.h"
#include "rendering/FluidSpritesRenderer.h"

namespace {
std::vector<std::shared_ptr<Skin>> AllSkins(const SkinFile::Lists& l) {
    std::vector<std::shared_ptr<Skin>> all;
    // The shared pointers are copied, not the skins, so the result refers to the same objects as
    // the lists.
    for (auto* list : {&l.coinsSkins, &l.chestSkins, &l.rewardedSkins, &l.dailySkins}) all.insert(all.end(), list->begin(), list->end());
    return all;
}
} // namespace

TEST(SkinFileTest, ShippedSkinsCoverEveryRenderTypeAndColouringMode) {
    std::string error;
    auto lists = SkinFile::Load(SkinFile::DefaultPath(), &error);
    ASSERT_TRUE(lists) << error;
    std::set<FluidRenderType> types;
    std::set<FluidSpritesRenderer::ColorMode> spriteModes;
    for (const auto& skin : AllSkins(*lists)) {
        types.insert(skin->renderType);
        ASSERT_TRUE(skin->fluidMaterial);
        if (skin->renderType == FluidRenderType::Sprites) {
            // The colouring mode is worked out from the skin's fields, so it is asked for only
            // where the render type is Sprites; the other types would add modes that prove nothing
            // about sprite skins.
            spriteModes.insert(FluidSpritesRenderer::ChooseColorMode(*skin));
            ASSERT_TRUE(skin->fluidSprite && skin->fluidSprite->texture);
        }
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_EQ(spriteModes.size(), 8u) << "one Sprites skin per colouring mode";
    // Skins naming one shader share its material, as shared materials do.
    EXPECT_EQ(lists->coinsSkins[0]->fluidMaterial, lists->coinsSkins[1]->fluidMaterial);
}

TEST(SkinFileTest, BadFilesNameTheFileTheSkinAndTheField) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message
    };
    // Indices in the messages count from 0 within the named list: in the chestSkins case the first
    // entry is good and the second has a word for a radius, so the message must say chestSkins[1].
    const Case cases[] = {
        {"{", "test.json: parse error at line 1"},
        {R"({"coinSkins": []})", "unknown list \"coinSkins\""},
        {R"({"coinsSkins": {}})", "\"coinsSkins\": expected an array"},
        {R"({"coinsSkins": [{"fluidMaterial": "FluidLiquid", "fluidColour": "#FFFFFF"}]})", "coinsSkins[0], field \"fluidColour\""},
        {R"({"chestSkins": [{"fluidMaterial": "FluidLiquid"}, {"fluidMaterial": "FluidLiquid", "particleRadius": "big"}]})",
         "chestSkins[1], field \"particleRadius\": expected a number"},
        {R"({"coinsSkins": [{"fluidMaterial": "NoSuchShader"}]})", "field \"fluidMaterial\": no shader asset 'NoSuchShader'"},
        {R"({"coinsSkins": [{"renderType": "Quads", "fluidMaterial": "FluidLiquid"}]})", "field \"renderType\""},
        {R"({"coinsSkins": [{"renderType": "Both", "fluidMaterial": "FluidLiquid"}]})", "field \"fluidMaterial2\": required"},
        {R"({"dailySkins": [{"renderType": "Sprites", "fluidMaterial": "FluidSprite", "fluidSprite": "particle_round",
             "spriteColors": ["#FF0000"], "drawEachParticle": 0}]})",
         "dailySkins[0], field \"drawEachParticle\": must be at least 1"},
        {R"({"dailySkins": [{"renderType": "Sprites", "fluidMaterial": "FluidSprite", "fluidSprite": "no_such_art",
             "spriteColors": ["#FF0000"]}]})",
         "field \"fluidSprite\": no picture 'no_such_art'"},
        {R"({"dailySkins": [{"renderType": "Sprites", "fluidMaterial": "FluidSprite", "fluidSprite": "particle_round",
             "spriteColors": ["#FF0000"], "neigboursCountRadius": true}]})",
         "field \"neigboursCountRadiusK\": must be above 0"},
        {R"({"dailySkins": [{"renderType": "Sprites", "fluidMaterial": "FluidSprite", "fluidSprite": "particle_round"}]})",
         "field \"spriteColors\": needs at least one colour"},
    };
    // The checks up to the matching call at the end are EXPECTs, which do not leave the test, so a
    // failed one still lets logging be turned on again.
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        // A new string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(SkinFile::Parse("test.json", c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // just when the message begins with the file name.
        EXPECT_EQ(error.rfind("test.json", 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(SkinFile::Load("/nonexistent/skins.json", &error));
    EXPECT_NE(error.find("/nonexistent/skins.json"), std::string::npos);
    Log::SetQuiet(false);
}

/*
 * Applies liquid skins to a full-view quad and a per-particle sprite renderer, then reads back
 * which objects are active, their materials and the mesh colours. The fixture supplies a
 * three-particle liquid and both renderers, and MakeSkin supplies the look for a render type. The
 * sprite renderer points at the caller's skin, so a skin has to outlive the updates that use it.
 * Tests that involve a random colour seed the generator first.
 */
#include <gtest/gtest.h>
#include "../../platform/EngineTest.h"
#include "LiquidCloud.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/scene/GameObject.h"
#include "progression/Skin.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSkinApplier.h"
#include "rendering/FluidSpritesRenderer.h"
#include "rendering/QuadsMesh.h"

namespace {
class FluidSkinApplierTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FillFluid(fluid, 16, {{0, 0}, {3, 0}, {0, 3}});
        quad = GameObject::Create("FluidQuad")->AddComponent<FluidQuad>();
        auto* spritesObject = GameObject::Create("FluidSprites");
        // Switched off before the component is added, so that the renderer is first enabled by
        // ApplySkin. Enabling sizes the mesh from the liquid's capacity, so `fluid` has to be set
        // by then.
        spritesObject->SetActive(false);
        sprites = spritesObject->AddComponent<FluidSpritesRenderer>();
        sprites->fluid = &fluid;
        quadMaterial = Material::Create("FluidLiquid");
        spriteMaterial = Material::Create("FluidSprite");
        auto texture = std::make_shared<Texture2D>(2, 2);
        sprite = Sprite::Create(texture);
    }
    Skin MakeSkin(FluidRenderType type) {
        Skin s;
        s.renderType = type;
        s.fluidColor = {0.1f, 0.5f, 0.9f, 1};
        // A Sprites skin carries the sprite material in the main slot; Quad and Both carry the
        // quad's there, with the sprites' in fluidMaterial2.
        s.fluidMaterial = type == FluidRenderType::Sprites ? spriteMaterial : quadMaterial;
        s.fluidMaterial2 = spriteMaterial;
        s.fluidSprite = sprite;
        s.spriteColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        return s;
    }
    bool QuadOn() const { return quad->gameObject()->activeSelf(); }
    bool SpritesOn() const { return sprites->gameObject()->activeSelf(); }

    Fluid fluid;
    FluidQuad* quad = nullptr;
    FluidSpritesRenderer* sprites = nullptr;
    std::shared_ptr<Material> quadMaterial, spriteMaterial;
    std::shared_ptr<Sprite> sprite;
};
} // namespace

TEST_F(FluidSkinApplierTest, EachRenderTypeSwitchesItsRenderersAndGivesThemTheLook) {
    Skin q = MakeSkin(FluidRenderType::Quad);
    FluidSkinApplier::ApplySkin(q, quad, sprites);
    EXPECT_TRUE(QuadOn());
    EXPECT_FALSE(SpritesOn());
    EXPECT_EQ(quad->meshRenderer()->sharedMaterial, quadMaterial);
    EXPECT_EQ(quadMaterial->GetColor("_FluidColor"), q.fluidColor);

    Skin s = MakeSkin(FluidRenderType::Sprites);
    FluidSkinApplier::ApplySkin(s, quad, sprites);
    EXPECT_FALSE(QuadOn());
    EXPECT_TRUE(SpritesOn());
    EXPECT_EQ(sprites->GetComponent<MeshRenderer>()->sharedMaterial, spriteMaterial);
    EXPECT_EQ(spriteMaterial->mainTexture(), TextureRef(sprite->texture.get()));
    EXPECT_EQ(sprites->skin, &s);
    // Enabling built the mesh for the liquid's capacity and handed it to the mesh filter.
    ASSERT_TRUE(sprites->fluidMesh());
    EXPECT_EQ(sprites->fluidMesh()->capacity(), 16);
    EXPECT_EQ(sprites->GetComponent<MeshFilter>()->sharedMesh, sprites->fluidMesh()->mesh);

    Skin b = MakeSkin(FluidRenderType::Both);
    FluidSkinApplier::ApplySkin(b, quad, sprites);
    EXPECT_TRUE(QuadOn());
    EXPECT_TRUE(SpritesOn());
    // With Both the two slots part ways: the quad shows fluidMaterial and the sprites show
    // fluidMaterial2.
    EXPECT_EQ(quad->meshRenderer()->sharedMaterial, quadMaterial);
    EXPECT_EQ(sprites->GetComponent<MeshRenderer>()->sharedMaterial, spriteMaterial);

    Skin other = MakeSkin(FluidRenderType::Quad);
    // A value outside the three types used above. Both renderers are still on from the previous
    // step, so they have to be switched off, not merely left alone.
    other.renderType = (FluidRenderType)7;
    FluidSkinApplier::ApplySkin(other, quad, sprites);
    EXPECT_FALSE(QuadOn());
    EXPECT_FALSE(SpritesOn());
}

TEST_F(FluidSkinApplierTest, OneRandomColourSkinPicksAPaletteColourPerLevel) {
    Skin s = MakeSkin(FluidRenderType::Sprites);
    s.useOneRandomColor = true;
    Random::InitState(7);
    FluidSkinApplier::ApplySkin(s, quad, sprites);
    ColorF picked = sprites->randomColor();
    EXPECT_TRUE(picked == s.spriteColors[0] || picked == s.spriteColors[1] || picked == s.spriteColors[2]);
    sprites->UpdateMesh();
    // Index 4 * k is the first corner of particle k's quad. The three palette colours differ, so
    // equal colours here mean the single pick replaced the per-slot cycling.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sprites->fluidMesh()->colors[(size_t)(4 * k)], picked);
}

TEST_F(FluidSkinApplierTest, SpriteRendererTakesTheFirstColouringFlagSet) {
    using Mode = FluidSpritesRenderer::ColorMode;
    // The order is the priority order and also has to match the values of ColorMode, because the
    // loop casts the index of the first set flag straight to a mode.
    bool Skin::*flags[] = {&Skin::lerpSpriteColorsByX, &Skin::useOneRandomColor, &Skin::radialColors,
                           &Skin::neigboursCountColor, &Skin::neigboursCountRadius, &Skin::velocityColor,
                           &Skin::positionColorColor};
    // With first = 2, flags 2 to 6 are set and 0 and 1 are clear, so mode 2 has to win over the
    // four behind it.
    for (int first = 0; first < 7; ++first) {
        Skin s;
        for (int f = first; f < 7; ++f) s.*flags[f] = true;  // every later flag is set too
        EXPECT_EQ(FluidSpritesRenderer::ChooseColorMode(s), (Mode)first) << "flag " << first;
    }
    EXPECT_EQ(FluidSpritesRenderer::ChooseColorMode(Skin{}), Mode::Palette);

    // Radial and velocity both set: the mesh carries the radial colours.
    Skin s = MakeSkin(FluidRenderType::Sprites);
    s.radialColors = s.velocityColor = true;
    fluid.particles[1].velocity = {50, 0};
    FluidSkinApplier::ApplySkin(s, quad, sprites);
    sprites->UpdateMesh();
    // The reference mesh needs the same capacity of 16, because the whole colour arrays are
    // compared, unused slots included.
    QuadsMesh radial(16, 0);
    radial.UpdateMeshWithRadialColors(fluid, s);
    EXPECT_EQ(sprites->fluidMesh()->colors, radial.colors);
}

TEST_F(FluidSkinApplierTest, OnlyASpritesSkinRedrawsItsLevelColourAfterALevelLoad) {
    // A level load re-picks the one random colour of a Sprites skin, which draws from the colours
    // stream; the other types must leave the stream (and so the level's replay) alone.
    for (FluidRenderType type : {FluidRenderType::Sprites, FluidRenderType::Both, FluidRenderType::Quad}) {
        Skin s = MakeSkin(type);
        s.useOneRandomColor = true;
        sprites->skin = &s;
        Random::InitState(9);
        // The first value after seeding serves as a marker. After the same seed again, the next
        // value equals it only if ModifySkinIfNeeded took nothing from the stream in between.
        uint32_t untouched = Random::Colours().NextUInt();
        Random::InitState(9);
        FluidSkinApplier::ModifySkinIfNeeded(s, sprites);
        bool drew = Random::Colours().NextUInt() != untouched;
        EXPECT_EQ(drew, type == FluidRenderType::Sprites) << (int)type;
    }
    Skin s = MakeSkin(FluidRenderType::Sprites);
    FluidSkinApplier::ModifySkinIfNeeded(s, nullptr);  // no sprite renderer in the scene: nothing to do
}

/*
 * Turns a skin's render type into which of two renderers is active and what they draw with.
 * ApplySkin switches both objects off, then the Show helpers switch on and fill the ones the type
 * needs. The per-level step comes last because it works on the skin pointer that ShowSprites
 * stores.
 */
#include "rendering/FluidSkinApplier.h"

#include <memory>
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "progression/Skin.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSpritesRenderer.h"

namespace {
const char* const kFluidColor = "_FluidColor";

void ShowQuad(const Skin& skin, FluidQuad* quad) {
    if (!quad) return;
    quad->gameObject()->SetActive(true);
    // Assigned even when null, so the previous skin's material does not stay on the quad.
    if (auto* r = quad->meshRenderer()) r->sharedMaterial = skin.fluidMaterial;
    // The colour is written into the skin's shared material itself, so whatever else uses that
    // material gets it too.
    if (skin.fluidMaterial) skin.fluidMaterial->SetColor(kFluidColor, skin.fluidColor);
}

void ShowSprites(const Skin& skin, const std::shared_ptr<Material>& material, FluidSpritesRenderer* sprites) {
    if (!sprites) return;
    sprites->gameObject()->SetActive(true);
    if (auto* r = sprites->GetComponent<MeshRenderer>()) r->sharedMaterial = material;
    if (material && skin.fluidSprite && skin.fluidSprite->texture) material->SetMainTexture(skin.fluidSprite->texture.get());
    sprites->skin = &skin;
}
} // namespace

void FluidSkinApplier::ApplySkin(const Skin& skin, FluidQuad* quad, FluidSpritesRenderer* sprites) {
    if (quad) quad->gameObject()->SetActive(false);
    if (sprites) sprites->gameObject()->SetActive(false);
    switch (skin.renderType) {
    case FluidRenderType::Quad: ShowQuad(skin, quad); break;
    case FluidRenderType::Sprites: ShowSprites(skin, skin.fluidMaterial, sprites); break;
    case FluidRenderType::Both:
        ShowQuad(skin, quad);
        ShowSprites(skin, skin.fluidMaterial2, sprites);
        break;
    }
    ModifySkinIfNeeded(skin, sprites);
}

void FluidSkinApplier::ModifySkinIfNeeded(const Skin& skin, FluidSpritesRenderer* sprites) {
    if (skin.renderType == FluidRenderType::Sprites && sprites) sprites->OnNewLevelLoaded();
}

#pragma once

class FluidQuad;
class FluidSpritesRenderer;
struct Skin;

/// The renderer side of applying a skin: switches the liquid quad and the sprite renderer on or off
/// for the skin's render type and gives them its materials, colour, sprite and palette. The game
/// controller calls it with the two renderers it holds (either may be null and is then left alone).
class FluidSkinApplier {
public:
    /// Quad: the quad with fluidMaterial and its "_FluidColor". Sprites: the sprite renderer with
    /// fluidMaterial and fluidSprite's texture. Both: the quad as for Quad, the sprites with fluidMaterial2.
    /// Then ModifySkinIfNeeded. The skin must outlive its use by the sprite renderer.
    static void ApplySkin(const Skin& skin, FluidQuad* quad, FluidSpritesRenderer* sprites);
    /// A Sprites skin re-initialises the sprite renderer's per-level state; nothing for other types.
    static void ModifySkinIfNeeded(const Skin& skin, FluidSpritesRenderer* sprites);
};

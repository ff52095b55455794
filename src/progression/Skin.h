#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/MathTypes.h"

class Image;

/// Which renderer(s) draw the liquid.
enum class FluidRenderType : int32_t {
    Quad = 0,     ///< only the full-screen liquid quad over the distance field
    Sprites = 1,  ///< only the per-particle sprite renderer
    Both = 2,     ///< both together
};

/// A look of the liquid. The look fields come from assets/skins.json (SkinFile); the progress fields are
/// set up by the skin catalogue at start. The sprite renderer honours the first colouring flag set, in
/// the order they are declared here (lerpSpriteColorsByX first, positionColorColor last).
struct Skin {
    /// What the player calls it; shown nowhere in the game yet, but in the preview sheet and the logs.
    std::string name;
    /// Quad: material of the liquid quad. Sprites: material of the sprite renderer. Both: the quad's.
    std::shared_ptr<Material> fluidMaterial;
    /// Both: material of the sprite renderer.
    std::shared_ptr<Material> fluidMaterial2;
    /// Goes into the quad material's "_FluidColor"; tints the icon when its alpha is above 0.
    ColorF fluidColor{0, 0, 0, 0};
    std::shared_ptr<Sprite> skinIcon;
    FluidRenderType renderType = FluidRenderType::Quad;
    /// Its texture becomes the sprite material's main texture.
    std::shared_ptr<Sprite> fluidSprite;
    /// Palette of the sprite colouring modes; entry 0 also gives the saturation and value of the hue modes.
    std::vector<ColorF> spriteColors;
    bool lerpSpriteColorsByX = false;
    bool useOneRandomColor = false;
    bool radialColors = false;
    bool neigboursCountColor = false;
    int neigboursHueMultiplicator = 5;  ///< hue degrees per neighbour (or per unit of speed)
    int neigboursStartHue = 0;          ///< degrees
    bool neigboursCountRadius = false;
    /// Neighbour count that gives the full particle radius; must be above 0 when the size follows the
    /// count (neigboursCountRadius or animateScale).
    float neigboursCountRadiusK = 0;
    bool animateScale = false;
    float scaleFreq = 1;   ///< radians per second of the size pulse
    float scaleAmp = 0;    ///< fraction of the radius
    bool animateRotation = false;
    float rotationSpeed = 0;  ///< degrees per second
    bool velocityColor = false;
    bool positionColorColor = false;
    int drawEachParticle = 1;  ///< at least 1: every n-th particle slot is drawn
    float particleRadius = 2;  ///< quad half-size, world units
    int rewardedPrice = 0;     ///< advert skins: adverts needed to unlock; 0 for the other lists
    std::string key;           ///< unique across all lists, given by the catalogue ("coin_skin_0")
    bool Unlocked = false;
    std::string _storeKey;          ///< progress key of the unlocked flag, set by the catalogue
    std::string _rewardedStoreKey;  ///< progress key of the watched-advert count, set by the catalogue
    int dayToUnlock = 0;            ///< daily skins: 1-based day; 0 for the other lists

    /// Takes the catalogue's key and advert price, names the two store keys after the key ("skin_{key}",
    /// "skin_{key}_rewarded2") and reads the unlocked flag from the progress store.
    void InitWithKey(const std::string& skinKey, int price);
    /// Unlocked for good: sets the flag in the store and saves.
    void Unlock();
    /// Adverts watched towards this skin, from the store.
    int WatchedRewarded() const;
    /// Stores the count and saves.
    void SetWatchedRewarded(int count);
    /// The icon into a UI picture, tinted by fluidColor when that colour is not transparent.
    void InitImageWithSkinIcon(Image& image) const;
};

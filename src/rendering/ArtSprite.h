#pragma once
#include <memory>
#include <string>
#include "platform/render/Sprite.h"
#include "platform/render/VectorArt.h"
#include "platform/scene/Component.h"

/// Shows one of the game's vector pictures (assets/art/<art>.svg) on its object's SpriteRenderer, added
/// when missing. Level files use it to give flies, coins, keys, crystals, hidden coins and taps their look;
/// the sprite is set when the component is created (after its fields are read), so the object's other
/// components see it from their first callback. Code that builds objects itself calls Get.
class ArtSprite : public ComponentOf<ArtSprite> {
public:
    /// The picture's name: "fly", "fly_burst_1", "coin", "key", ...
    std::string art;
    /// World units of the picture's longer side.
    float size = 30;

    void Awake() override;
    void ReadFields(FieldReader& f) override;

    /// Fails the load, naming `field`, when `art` names no picture of assets/art/ (or one outside it).
    static void CheckArt(FieldReader& f, const std::string& field, const std::string& art);

    /// The picture rasterised for phone screens (kPixelsPerUnit pixels per world unit), loaded once per name
    /// and size and shared. Null, with an error naming the file, when the picture cannot be loaded.
    static std::shared_ptr<Sprite> Get(const std::string& art, float size);
    /// Enough for the widest phones: 1080 pixels across the 320 world units of the screen is 3.4.
    static constexpr float kPixelsPerUnit = 4;
    /// World units of the largest picture: as many pixels as a raster may have (over three screens wide).
    static constexpr float kMaxSize = VectorArt::kMaxPixels / kPixelsPerUnit;
};

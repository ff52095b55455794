#pragma once
#include <memory>
#include <string>
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

/// The game's vector pictures (SVG files) rasterised into CPU textures and sprites.
/// Failures return null and log one error line that names the file.
class VectorArt {
public:
    /// The longest side rasterised, in pixels: a phone texture's limit, 64 MB of RGBA at most.
    static constexpr int kMaxPixels = 4096;
    /// Rasterises the SVG at `path` so that its longer side is `pixelSize` pixels (the shorter follows the
    /// picture's aspect, at least 1 pixel). RGBA32 with straight (not premultiplied) alpha, rows from the
    /// bottom up like every Texture2D; clamped, trilinear, with a mip chain.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path, int pixelSize);
    /// The same picture as a sprite pivoted at its centre whose longer side measures `worldSize` world units.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path, int pixelSize, float worldSize);
    /// A picture of the assets' art/ folder by name ("fly" reads art/fly.svg).
    static std::shared_ptr<Sprite> LoadArtSprite(const std::string& name, int pixelSize, float worldSize);
};

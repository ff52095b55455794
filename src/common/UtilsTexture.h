#pragma once
#include <memory>
#include <string>

class Texture2D;

/// Loading and scaling textures.
namespace Utils {
/// None when there is no file at `path` or it is not a PNG or JPEG picture.
std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
/// Bilinear resampling at pixel corners (x / targetWidth, y / targetHeight) into a new texture of the
/// source's format.
std::shared_ptr<Texture2D> ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight);
/// The same into `result`; its own pixel count sets how many pixels are written.
void ScaleTexture(Texture2D& result, const Texture2D& source, int targetWidth, int targetHeight);
} // namespace Utils

/*
 * Reads picture files into textures and resamples textures to another size. The ScaleTexture that
 * returns a texture allocates it and hands the work to the one that fills an existing texture.
 */
#include "common/UtilsTexture.h"
#include <vector>
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "platform/system/Files.h"

std::shared_ptr<Texture2D> Utils::LoadTexture(const std::string& path) {
    std::string contents;
    // A missing or unreadable file returns null without a warning from here; only contents that
    // fail to decode are logged below.
    if (!Files::Exists(path) || !Files::ReadAll(path, contents, nullptr, Files::kMaxPictureBytes)) return nullptr;
    const std::vector<uint8_t> bytes(contents.begin(), contents.end());
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGB24, false);
    if (!texture->LoadImage(bytes)) {
        Log::Warning("LoadTexture: {} is not a PNG or JPEG picture", path);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> Utils::ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight) {
    auto result = std::make_shared<Texture2D>(targetWidth, targetHeight, source.format(), false);
    ScaleTexture(*result, source, targetWidth, targetHeight);
    return result;
}

void Utils::ScaleTexture(Texture2D& result, const Texture2D& source, int targetWidth, int targetHeight) {
    const int sw = source.width(), sh = source.height();
    const int count = result.width() * result.height();
    std::vector<ColorF> pixels(count);
    for (int i = 0; i < count; ++i) {
        // Pixels run row by row: at targetWidth 4, i = 6 is x = 2, y = 1.
        int x = i % targetWidth, y = i / targetWidth;
        // The factors as written sample pixel corners (x / targetWidth), not centres.
        float u = (1.0f / sw) * ((float)sw / targetWidth) * x;
        // The source height cancels out: targetHeight 4 samples v = 0, 0.25, 0.5 and 0.75.
        float v = (1.0f / sh) * ((float)sh / targetHeight) * y;
        pixels[i] = source.GetPixelBilinear(u, v);
    }
    result.SetPixels(pixels);
    result.Apply();
}

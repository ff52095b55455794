/*
 * Turns SVG files into textures and sprites, using librsvg to draw into a Cairo surface in memory.
 * LoadArtSprite builds a path for LoadSprite, which gets its pixels from LoadTexture and adds
 * scale and name. LoadTexture reads the file, finds the picture's proportions, draws it and
 * converts Cairo's pixels to the texture's layout. The librsvg and Cairo objects are released by
 * hand, so each early return must free what exists by then.
 */
#include "platform/render/VectorArt.h"
#include <algorithm>
#include <cmath>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include "platform/runtime/Log.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace {

// The picture's own size in CSS pixels: width/height when the file gives them, else its viewBox.
bool IntrinsicSize(RsvgHandle* handle, double& w, double& h) {
    // This fails when the size can't be expressed in pixels, such as a percentage width; the
    // viewBox then supplies the proportions.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) return false;
    w = viewBox.width;
    h = viewBox.height;
    return true;
}

} // namespace

std::shared_ptr<Texture2D> VectorArt::LoadTexture(const std::string& path, int pixelSize) {
    if (pixelSize <= 0 || pixelSize > kMaxPixels) {
        Log::Error("{}: cannot rasterise at {} pixels (1 to {} a side)", path, pixelSize, kMaxPixels);
        return nullptr;
    }
    std::string bytes, readError;
    if (!Files::ReadAll(path, bytes, &readError, Files::kMaxPictureBytes)) {
        Log::Error("cannot read the picture {}", readError);
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) {
        Log::Error("{}: cannot read the picture: {}", path, error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return nullptr;
    }
    double w = 0, h = 0;
    if (!IntrinsicSize(handle, w, h)) {
        Log::Error("{}: the picture has no size (needs width and height or a viewBox)", path);
        g_object_unref(handle);
        return nullptr;
    }
    // The longer side lands on pixelSize: a 200 × 100 picture at 256 has scale 1.28 and becomes
    // 256 × 128. A very thin picture could round to 0, so each side is kept at 1 or more.
    const double scale = pixelSize / std::max(w, h);
    const int pw = std::max(1, (int)std::lround(w * scale));
    const int ph = std::max(1, (int)std::lround(h * scale));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, (double)pw, (double)ph};
    // The viewport covers the whole surface, so librsvg does the scaling. `error` is still null
    // here because loading succeeded, so it can be used again.
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        Log::Error("{}: cannot draw the picture: {}", path, error ? error->message : "unknown error");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);

    // Cairo rows run top-down in native-endian premultiplied ARGB; the texture wants straight RGBA from the
    // bottom row up.
    // With mipmaps: items are drawn well below their raster size and scaled to zero when collected.
    auto texture = std::make_shared<Texture2D>(pw, ph, TextureFormat::RGBA32, true);
    texture->filterMode = FilterMode::Trilinear;
    const uint8_t* src = cairo_image_surface_get_data(surface);
    // Cairo chooses the bytes per row, so source rows are stepped by stride while the texture's
    // rows are tightly packed.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint8_t>& dst = texture->data();
    for (int y = 0; y < ph; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + (size_t)y * stride);
        uint8_t* out = dst.data() + (size_t)(ph - 1 - y) * pw * 4;
        for (int x = 0; x < pw; ++x) {
            const uint32_t argb = row[x];
            const uint32_t a = argb >> 24;
            // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128 gives (64 *
            // 255 + 64) / 128 = 128. Zero alpha yields 0 instead of dividing by zero, and the cap
            // keeps a colour above its alpha from overflowing the byte.
            const auto straight = [a](uint32_t c) { return a ? (uint8_t)std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            out[x * 4 + 0] = straight((argb >> 16) & 0xff);
            out[x * 4 + 1] = straight((argb >> 8) & 0xff);
            out[x * 4 + 2] = straight(argb & 0xff);
            out[x * 4 + 3] = (uint8_t)a;
        }
    }
    cairo_surface_destroy(surface);
    texture->wrapMode = TextureWrapMode::Clamp;
    // The pixels were written through data(), which doesn't move the version on by itself.
    texture->Apply();
    return texture;
}

std::shared_ptr<Sprite> VectorArt::LoadSprite(const std::string& path, int pixelSize, float worldSize) {
    // Written as a negation so that NaN is refused too.
    if (!(worldSize > 0)) {
        Log::Error("{}: a sprite needs a positive world size, not {}", path, worldSize);
        return nullptr;
    }
    auto texture = LoadTexture(path, pixelSize);
    if (!texture) return nullptr;
    // Must be read before the texture is moved into the sprite. Dividing by worldSize gives pixels
    // per world unit: 256 pixels over 2 units is 128.
    const float longer = (float)std::max(texture->width(), texture->height());
    auto sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, longer / worldSize);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The name is the file name without its extension: "art/fly.svg" gives "fly". A dot before the
    // last slash belongs to a folder and is ignored.
    sprite->name = path.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
    return sprite;
}

std::shared_ptr<Sprite> VectorArt::LoadArtSprite(const std::string& name, int pixelSize, float worldSize) {
    return LoadSprite(Assets::Path("art/" + name + ".svg"), pixelSize, worldSize);
}

/*
 * Stores a texture's pixels as packed bytes and converts them to and from float colours. Reads and
 * writes find a pixel at (y * width + x) * bytes per pixel, so size, format and buffer must change
 * together, as they do in Reinitialize. SetPixel and Reinitialize move the version on, which marks
 * the GPU copy as stale. LoadImage checks signature and header, decodes, and only then replaces
 * the contents.
 */
#include "platform/render/Texture2D.h"
#include <algorithm>
#include <cstring>
#include <stb_image.h>

namespace {
uint8_t ToByte(float c) { return (uint8_t)Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f); }

// Compares the leading bytes only. stb_image also decodes other formats, so this check is what
// limits LoadImage to these two.
bool IsPngOrJpeg(const std::vector<uint8_t>& b) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return true;
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}
} // namespace

// The buffer's size reads _width and _height, which works because they are declared, and so
// initialised, before _data. A zero or negative side becomes 1, so the buffer is never empty.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format), _mipChain(mipChain),
      _data((size_t)_width * _height * BytesPerPixel(format), 0) {}

int Texture2D::BytesPerPixel(TextureFormat format) {
    switch (format) {
    case TextureFormat::Alpha8: return 1;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::RGBA32: return 4;
    }
    return 4;
}

ColorF Texture2D::GetPixel(int x, int y) const {
    x = Mathf::Clamp(x, 0, _width - 1);
    y = Mathf::Clamp(y, 0, _height - 1);
    const uint8_t* p = &_data[((size_t)y * _width + x) * BytesPerPixel(_format)];
    switch (_format) {
    case TextureFormat::Alpha8: return {1, 1, 1, p[0] / 255.0f};
    case TextureFormat::RGB24: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    case TextureFormat::RGBA32: break;
    }
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, ColorF c) {
    // Unlike GetPixel, which clamps, a write outside the texture is dropped and leaves the version
    // alone.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_data[((size_t)y * _width + x) * BytesPerPixel(_format)];
    switch (_format) {
    case TextureFormat::Alpha8: p[0] = ToByte(c.a); break;
    case TextureFormat::RGB24: p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); break;
    case TextureFormat::RGBA32:
        p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
        break;
    }
    ++_version;
}

std::vector<ColorF> Texture2D::GetPixels() const {
    std::vector<ColorF> out;
    out.reserve((size_t)_width * _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) out.push_back(GetPixel(x, y));
    return out;
}

bool Texture2D::SetPixels(const std::vector<ColorF>& colors) {
    if (colors.size() != (size_t)_width * _height) return false;
    // Index i maps to column i % width and row i / width: at width 4, entry 6 is pixel (2, 1).
    for (int i = 0; i < (int)colors.size(); ++i) SetPixel(i % _width, i / _width, colors[i]);
    return true;
}

int Texture2D::WrapCoordinate(int i, int size) const {
    switch (wrapMode) {
    case TextureWrapMode::Clamp: return Mathf::Clamp(i, 0, size - 1);
    case TextureWrapMode::Mirror: {
        int period = 2 * size;
        // The second modulo brings negative indices into range. With size 4 the period is 8: index
        // 4 reads pixel 3, and -1 becomes 7, which reads pixel 0.
        int m = ((i % period) + period) % period;
        return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Repeat: break;
    }
    return ((i % size) + size) % size;
}

ColorF Texture2D::GetPixelBilinear(float u, float v) const {
    // The half-pixel shift puts whole numbers on pixel centres. At width 4, u = 0.5 gives 1.5, an
    // even blend of columns 1 and 2; u = 0 gives -0.5, which under Repeat blends columns 3 and 0.
    float fx = u * _width - 0.5f, fy = v * _height - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = WrapCoordinate((int)x0f, _width), x1 = WrapCoordinate((int)x0f + 1, _width);
    int y0 = WrapCoordinate((int)y0f, _height), y1 = WrapCoordinate((int)y0f + 1, _height);
    ColorF bottom = ColorF::Lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
    ColorF top = ColorF::Lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
    return ColorF::Lerp(bottom, top, ty);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _format = format;
    _data.assign((size_t)_width * _height * BytesPerPixel(format), 0);
    ++_version;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& fileBytes) {
    // stb_image takes the length as an int, hence the upper limit.
    if (!IsPngOrJpeg(fileBytes) || fileBytes.size() > (size_t)INT32_MAX) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(fileBytes.data(), (int)fileBytes.size(), &w, &h, &channels)) return false;
    // A few bytes of header can claim a picture of gigabytes: the size is judged before decoding.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    // Two channels are grey with alpha, four are colour with alpha. Plain grey is expanded to
    // RGB24, since bpp below tells the decoder how many channels to deliver.
    TextureFormat format = (channels == 2 || channels == 4) ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    int bpp = BytesPerPixel(format);
    stbi_uc* pixels = stbi_load_from_memory(fileBytes.data(), (int)fileBytes.size(), &w, &h, &channels, bpp);
    if (!pixels) return false;
    // Comes after the last failure exit, so a failed decode leaves the old pixels in place.
    Reinitialize(w, h, format);
    // The file stores its top row first; rows here run from the bottom.
    size_t row = (size_t)w * bpp;
    for (int y = 0; y < h; ++y) std::memcpy(&_data[(size_t)y * row], pixels + (size_t)(h - 1 - y) * row, row);
    stbi_image_free(pixels);
    return true;
}

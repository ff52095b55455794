#pragma once
#include <cstdint>
#include <vector>
#include "platform/render/VersionSeries.h"
#include "platform/runtime/MathTypes.h"

enum class TextureFormat { Alpha8, RGB24, RGBA32 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

/// A texture's CPU side: pixels in rows from the bottom row up, packed as the format says (1, 3 or 4
/// bytes per pixel). The GPU copy is made elsewhere and refreshed whenever `version` has moved on.
class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    int width() const { return _width; }
    int height() const { return _height; }
    TextureFormat format() const { return _format; }
    bool mipChain() const { return _mipChain; }
    static int BytesPerPixel(TextureFormat format);

    /// Raw pixel bytes; whoever writes through data() calls Apply() afterwards.
    const std::vector<uint8_t>& data() const { return _data; }
    std::vector<uint8_t>& data() { return _data; }
    /// Bumped by every change of size, format or pixels.
    uint64_t version() const { return _version; }

    /// Coordinates are clamped into the texture. Alpha8 reads as white with its alpha; RGB24 as opaque.
    ColorF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, ColorF c);
    /// Row-major from the bottom row, width × height entries.
    std::vector<ColorF> GetPixels() const;
    /// Needs exactly width × height colours; false (and nothing written) otherwise.
    bool SetPixels(const std::vector<ColorF>& colors);
    /// Samples between pixel centres (pixel (0, 0) sits at u = 0.5 / width), honouring `wrapMode`.
    ColorF GetPixelBilinear(float u, float v) const;
    /// New size and format; the pixels become transparent black.
    void Reinitialize(int width, int height, TextureFormat format);
    /// The widest or tallest picture LoadImage decodes, in pixels (256 MB of RGBA at most).
    static constexpr int kMaxImageSide = 8192;
    /// Decodes a PNG or JPEG file's bytes, taking the picture's size (RGBA32 when it has alpha, RGB24
    /// otherwise). False, with the texture unchanged, when the bytes are not such a picture or it is
    /// larger than kMaxImageSide a side.
    bool LoadImage(const std::vector<uint8_t>& fileBytes);
    /// Marks the pixels changed for the GPU copy.
    void Apply() { ++_version; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

private:
    int WrapCoordinate(int i, int size) const;

    int _width;
    int _height;
    TextureFormat _format;
    bool _mipChain;
    std::vector<uint8_t> _data;
    uint64_t _version = NewVersionSeries();
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include "platform/render/Texture2D.h"

typedef struct _TTF_Font TTF_Font;

/// One font at one pixel size, with the glyphs drawn so far packed into an Alpha8 texture. A glyph is
/// rasterised the first time it is asked for and never again, so an unchanged label costs no
/// rasterising. Measuring (advances, kerning, line height) needs no rasterising at all.
class FontAtlas {
public:
    struct Glyph {
        /// The inked box relative to the pen on the baseline, pixels (y up); empty for spaces.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        /// Pixels of the atlas, from its lower-left corner.
        int px = 0, py = 0;
        float advance = 0;
        bool inked = false;
    };

    /// The atlas of the font file at `pixelSize` (1..512), opened on first use and kept. Null, with one log
    /// line per file, when the file is not a font.
    static FontAtlas* Get(const std::string& fontPath, int pixelSize);
    /// The game's label font (a rounded display face), or the fallback face when it is not installed.
    static const std::string& DefaultFontPath();
    /// Closes every font and forgets the atlases.
    static void Clear();
    /// Glyphs rasterised since start: tests and benchmarks read it.
    static uint64_t glyphsRasterised() { return _rasterised; }

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The glyph, drawn into the atlas when new (a missing glyph draws the font's own box).
    const Glyph& GetGlyph(char32_t codepoint);
    /// The advance alone, without rasterising.
    float Advance(char32_t codepoint);
    float Kerning(char32_t previous, char32_t codepoint);
    int pixelSize() const { return _pixelSize; }
    /// Distance from the baseline up to the top of the tallest glyphs, and down (positive), pixels.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    /// Recommended distance between baselines, pixels.
    float lineHeight() const { return _lineHeight; }
    const Texture2D& texture() const { return _texture; }

private:
    FontAtlas(TTF_Font* font, int pixelSize);
    bool Pack(int w, int h, int& x, int& y);

    TTF_Font* _font;
    int _pixelSize;
    float _ascent, _descent, _lineHeight;
    Texture2D _texture;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<char32_t, float> _advances;
    static inline uint64_t _rasterised = 0;
};

/*
 * Draws glyphs on demand into one growing texture per font file and size. Get finds or opens the
 * atlas, and GetGlyph takes a glyph from the cache or renders it, trims it to its inked box, finds
 * it a place with Pack and copies its alpha in. Advance and Kerning ask the font directly and
 * leave the texture alone. Glyph places are kept in pixels, so they stay right when the texture
 * grows; texture coordinates worked out from an earlier height do not.
 */
#include "platform/ui/FontAtlas.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include "platform/runtime/Log.h"
#include "platform/system/Files.h"

namespace {
constexpr int kAtlasWidth = 512;
// Empty pixels around each glyph so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;

struct Fonts {
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases;
    std::set<std::string> reported;
};
Fonts& All() {
    static Fonts f;
    return f;
}
} // namespace

const std::string& FontAtlas::DefaultFontPath() {
    static const std::string path = [] {
        for (const char* p : {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
            if (Files::Exists(p)) return std::string(p);
        return std::string("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    }();
    return path;
}

FontAtlas* FontAtlas::Get(const std::string& fontPath, int pixelSize) {
    // The clamped size is part of the key, so requests for 600 and 512 share one atlas.
    pixelSize = std::clamp(pixelSize, 1, 512);
    Fonts& all = All();
    auto key = std::make_pair(fontPath, pixelSize);
    if (auto it = all.atlases.find(key); it != all.atlases.end()) return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) {
        // The set of reported failures limits the log to one entry per cause. The failure itself
        // is not cached, so the next call tries again.
        if (all.reported.insert("").second) Log::Error("text: cannot start the font renderer: {}", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (!font) {
        if (all.reported.insert(fontPath).second) Log::Error("{}: cannot open the font: {}", fontPath, TTF_GetError());
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. The map owns the atlas, and the
    // pointer handed out lasts until Clear.
    auto* atlas = new FontAtlas(font, pixelSize);
    all.atlases[key].reset(atlas);
    return atlas;
}

void FontAtlas::Clear() { All().atlases.clear(); }

// Takes over the open font and closes it in the destructor. The texture starts about four lines
// tall: 160 pixels for size 40, and the minimum of 64 for size 12.
FontAtlas::FontAtlas(TTF_Font* font, int pixelSize)
    : _font(font), _pixelSize(pixelSize), _texture(kAtlasWidth, std::max(64, pixelSize * 4), TextureFormat::Alpha8) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _ascent = (float)TTF_FontAscent(font);
    // SDL_ttf gives the descent as a negative number; it is stored positive.
    _descent = (float)-TTF_FontDescent(font);
    _lineHeight = (float)TTF_FontLineSkip(font);
    _texture.filterMode = FilterMode::Bilinear;
    _texture.wrapMode = TextureWrapMode::Clamp;
}

FontAtlas::~FontAtlas() {
    // The atlases live in a static map that may outlast SDL_ttf, and a font must not be closed
    // once the library has shut down.
    if (TTF_WasInit()) TTF_CloseFont(_font);
}

float FontAtlas::Advance(char32_t cp) {
    if (auto it = _advances.find(cp); it != _advances.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    // A failed lookup is cached as 0 too, so the font is asked once per character.
    if (TTF_GlyphMetrics32(_font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    _advances[cp] = (float)advance;
    return (float)advance;
}

float FontAtlas::Kerning(char32_t previous, char32_t cp) {
    // A previous character of 0 means there is none, as at the start of a line.
    return previous ? (float)TTF_GetFontKerningSizeGlyphs32(_font, previous, cp) : 0.0f;
}

// Fills shelves from left to right, each as tall as its tallest glyph. With the next free x at
// 495, a glyph 20 wide needs 516 of 512 pixels, so a new shelf opens; if the old one began at y 1
// and was 30 tall, the new one begins at 32. Fails only for a glyph too wide for an empty shelf.
bool FontAtlas::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > _texture.width()) return false;
    if (_shelfX + w + kPadding > _texture.width()) {
        _shelfY += _shelfHeight + kPadding;
        _shelfX = kPadding;
        _shelfHeight = 0;
    }
    // Doubles until the glyph fits, which may take several rounds. The width never changes, so
    // each old row keeps its offset and one memcpy restores them all.
    while (_shelfY + h + kPadding > _texture.height()) {
        // Grow upwards: rows are stored from the bottom, so the glyphs already packed keep their pixels.
        int oldHeight = _texture.height();
        std::vector<uint8_t> old = _texture.data();
        _texture.Reinitialize(_texture.width(), oldHeight * 2, TextureFormat::Alpha8);
        std::memcpy(_texture.data().data(), old.data(), old.size());
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + kPadding;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

// The result is cached even if rendering or packing fails: such a glyph has its advance but is not
// inked. The reference survives later insertions, as unordered_map does not move its elements.
const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t cp) {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    Glyph g;
    g.advance = Advance(cp);
    ++_rasterised;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, cp, SDL_Color{255, 255, 255, 255});
    // RGBA32 fixes the byte order, so alpha is the fourth byte of each pixel on any machine.
    SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (s) {
        // The surface is one line tall with the pen at its left edge (further right when the glyph reaches
        // left of the pen) and the ascent line at its top; keep only the inked box.
        int minx = 0, maxx, miny, maxy, advance;
        TTF_GlyphMetrics32(_font, cp, &minx, &maxx, &miny, &maxy, &advance);
        // With minx -2 the pen sits at column 2, so ink starting at column 0 gets x0 = -2. With
        // minx 3 the pen stays at column 0 and the ink's own column gives 3.
        int penX = std::max(0, -minx);
        auto alpha = [&](int x, int y) { return ((const uint8_t*)s->pixels)[y * s->pitch + x * 4 + 3]; };
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alpha(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        // x1 is still -1 when no pixel had alpha, as for a space, and then no atlas room is used.
        if (x1 >= x0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1, ax, ay;
            if (Pack(w, h, ax, ay)) {
                // Fetched after Pack, which may have reinitialised the texture.
                auto& px = _texture.data();
                int tw = _texture.width();
                for (int y = 0; y < h; ++y)  // surface rows run top down, the atlas's bottom up
                    for (int x = 0; x < w; ++x) px[(size_t)(ay + h - 1 - y) * tw + ax + x] = alpha(x0 + x, y0 + y);
                _texture.Apply();
                g.inked = true;
                g.px = ax;
                g.py = ay;
                g.x0 = (float)(x0 - penX);
                g.x1 = g.x0 + (float)w;
                // Turns rows counted down from the ascent line into heights above the baseline:
                // ascent 30, first inked row 8 and height 22 give y1 = 22 and y0 = 0, a letter
                // standing on the baseline.
                g.y1 = _ascent - (float)y0;
                g.y0 = g.y1 - (float)h;
            }
        }
        SDL_FreeSurface(s);
    }
    return _glyphs.emplace(cp, g).first->second;
}

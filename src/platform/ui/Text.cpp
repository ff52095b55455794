/*
 * Lays out a string as textured quads and draws them in up to three kinds of pass: shadow, outline
 * and fill. Draw calls Rebuild, which returns early while the text, font and key are unchanged;
 * otherwise it decodes the string, picks a size, breaks lines and places glyphs. Measuring happens
 * in screen pixels, with an atlas requested at the scaled font size, and finished quads are
 * divided back into canvas units. BreakLines leaves its result in `_lines`, which Measure and
 * Rebuild then read.
 */
#include "platform/ui/Text.h"
#include <algorithm>
#include "platform/scene/FieldReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

namespace {
// Malformed bytes become U+FFFD, one per bad byte, so a broken string still shows where it broke.
void DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        // `n` is the number of continuation bytes the lead byte announces, or -1 if it cannot
        // lead. For C3 A9, `n` is 1, the lead leaves 3, and the next byte adds 29 hex to give
        // U+00E9.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        bool ok = n >= 0 && i + (size_t)n < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char d = (unsigned char)s[i + k];
            if ((d & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a good character right after a broken sequence is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += (size_t)n + 1;
    }
}
} // namespace

// Holds the layout's inputs apart from text and font. A new setting that moves glyphs must be
// added here, or Rebuild keeps the old quads; colours, outline and shadow are applied in Draw and
// need no new layout.
Text::Key Text::CurrentKey() const {
    Key k;
    k.fontSize = fontSize, k.minSize = minSize, k.maxSize = maxSize;
    k.alignment = alignment, k.wrap = wrap, k.bestFit = bestFit, k.lineSpacing = lineSpacing;
    RectTransform* rt = rectTransform();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    k.scale = canvas ? canvas->scaleFactor() : 1;
    if (rt) k.size = {rt->rect().width, rt->rect().height};
    return k;
}

// Splits the codepoints into lines, with widths in the atlas's pixels. At least one line results,
// even for an empty string, so Measure can subtract one from the count.
void Text::BreakLines(FontAtlas& atlas, float maxWidth) {
    _lines.clear();
    size_t lineStart = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < _codepoints.size(); ++i) {
        char32_t cp = _codepoints[i];
        if (cp == U'\n') {
            _lines.push_back({lineStart, i, width});
            lineStart = i + 1, width = 0, prev = 0, lastSpace = std::string::npos;
            continue;
        }
        float w = atlas.Advance(cp) + atlas.Kerning(prev, cp);
        if (cp == U' ') lastSpace = i, widthAtSpace = width;
        // A space never causes a break, and `i > lineStart` puts at least one character on each
        // wrapped line, however narrow the rectangle. With advances of 10, no kerning and a limit
        // of 45, "ab cd" overflows at "d" and becomes "ab" and "cd", each 20 wide.
        if (wrap && width + w > maxWidth && cp != U' ' && i > lineStart) {
            if (lastSpace != std::string::npos) {
                // Break at the last space: the word moves down whole.
                _lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                width = 0;
                prev = 0;
                for (size_t k = lineStart; k < i; ++k) width += atlas.Advance(_codepoints[k]) + atlas.Kerning(prev, _codepoints[k]), prev = _codepoints[k];
            } else {
                // One word longer than the line: break it where it overflows.
                _lines.push_back({lineStart, i, width});
                lineStart = i, width = 0, prev = 0;
            }
            lastSpace = std::string::npos;
            // Measured again because after a break inside a word there is no previous character to
            // kern against.
            w = atlas.Advance(cp) + atlas.Kerning(prev, cp);
        }
        width += w;
        prev = cp;
    }
    _lines.push_back({lineStart, _codepoints.size(), width});
    // Trailing spaces take no room at the line's end.
    for (Line& l : _lines)
        while (l.end > l.begin && _codepoints[l.end - 1] == U' ') l.width -= atlas.Advance(U' '), --l.end;
}

Vec2 Text::Measure(FontAtlas& atlas, float maxWidth) {
    BreakLines(atlas, maxWidth);
    float w = 0;
    for (const Line& l : _lines) w = std::max(w, l.width);
    float lineStep = atlas.lineHeight() * lineSpacing;
    // Line steps lie between baselines, so ascent and descent count once: three lines with a step
    // of 20, ascent 15 and descent 5 are 60 high.
    return {w, lineStep * (float)(_lines.size() - 1) + atlas.ascent() + atlas.descent()};
}

// While `_atlas` is null the early return is not taken, so a font that could not be had is asked
// for again at the next Draw.
void Text::Rebuild() {
    Key k = CurrentKey();
    const std::string& fontPath = font.empty() ? FontAtlas::DefaultFontPath() : font;
    // The strings are compared in place: copying them every frame would allocate.
    if (_atlas && k == _built && text == _builtText && fontPath == _builtFont) return;
    ++_layouts;
    _built = k;
    _builtText = text;
    _builtFont = fontPath;
    _quads.clear();
    _extent = {};
    _scale = k.scale > 0 ? k.scale : 1;
    DecodeUtf8(text, _codepoints);
    float maxW = k.size.x * _scale, maxH = k.size.y * _scale;

    int size = std::max(1, fontSize);
    if (bestFit) {
        // The largest size whose wrapped lines fit the rectangle, by halving the range.
        int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
        // The fallback when not even the smallest size fits. From 10 to 40 the search tries 25
        // first and, if that fits, 33.
        size = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            FontAtlas* a = FontAtlas::Get(fontPath, (int)std::lround(mid * _scale));
            if (!a) break;
            Vec2 m = Measure(*a, maxW);
            // Half a pixel of slack keeps rounding from rejecting a size that fits.
            if (m.x <= maxW + 0.5f && m.y <= maxH + 0.5f) size = mid, lo = mid + 1;
            else hi = mid - 1;
        }
    }
    _resolvedSize = size;
    _atlas = FontAtlas::Get(fontPath, (int)std::lround(size * _scale));
    if (!_atlas) return;
    FontAtlas& atlas = *_atlas;
    // Needed even after best fit: the last size tried may not be the one chosen, and `_lines` must
    // hold the breaks for this atlas.
    Vec2 extent = Measure(atlas, maxW);
    _extent = extent / _scale;

    // Relies on Anchor being numbered row by row from the upper left: 5 gives column 2 and row 1,
    // right-aligned in the middle.
    int column = (int)alignment % 3, row = (int)alignment / 3;
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    float top = r.yMax() * _scale;
    // Y grows upwards, so `top` is the block's upper edge, and the first baseline lies one ascent
    // below it.
    if (row == 1) top = (r.y + r.height * 0.5f) * _scale + extent.y * 0.5f;
    else if (row == 2) top = r.y * _scale + extent.y;
    float lineStep = atlas.lineHeight() * lineSpacing;
    float baseline = top - atlas.ascent();
    for (const Line& line : _lines) {
        // Each line is aligned by its own width, not by the width of the block.
        float x = column == 0 ? r.x * _scale : column == 1 ? (r.x + r.width * 0.5f) * _scale - line.width * 0.5f : r.xMax() * _scale - line.width;
        char32_t prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            char32_t cp = _codepoints[i];
            x += atlas.Kerning(prev, cp);
            const FontAtlas::Glyph& g = atlas.GetGlyph(cp);
            if (g.inked) {
                Rect pos{(x + g.x0) / _scale, (baseline + g.y0) / _scale, (g.x1 - g.x0) / _scale, (g.y1 - g.y0) / _scale};
                _quads.push_back({pos, {(float)g.px, (float)g.py, g.x1 - g.x0, g.y1 - g.y0}});
            }
            x += g.advance;
            prev = cp;
        }
        baseline -= lineStep;
    }
}

void Text::Draw(UiBatch& batch) {
    Rebuild();
    ColorF c = DrawColor();
    if (!_atlas || _quads.empty() || c.a <= 0) return;
    const Texture2D& tex = _atlas->texture();
    batch.SetTexture(&tex);
    float tw = (float)tex.width(), th = (float)tex.height();
    auto pass = [&](Vec2 offset, ColorF color) {
        for (const GlyphQuad& q : _quads) {
            Rect p{q.position.x + offset.x, q.position.y + offset.y, q.position.width, q.position.height};
            Rect uv{q.atlasPixels.x / tw, q.atlasPixels.y / th, q.atlasPixels.width / tw, q.atlasPixels.height / th};
            batch.AddRect(p, uv, color);
        }
    };
    // Shadow and outline take on the fill's alpha, so the whole text fades together: 0.5 under a
    // fill of 0.4 draws at 0.2.
    auto faded = [&](ColorF o) { return ColorF{o.r, o.g, o.b, o.a * c.a}; };
    if (shadowOffset != Vec2{} && shadowColor.a > 0) pass(shadowOffset, faded(shadowColor));
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // 0.7071 is about 1/√2, which puts the diagonal copies as far out as the straight ones.
        // The outline costs eight copies of every quad.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        for (Vec2 o : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}, Vec2{e, e}, Vec2{-e, e}, Vec2{e, -e}, Vec2{-e, -e}})
            pass(o, faded(outlineColor));
    }
    // Comes last so the fill covers the shadow and outline copies.
    pass({}, c);
}

// The key is looked up on the first enabling only, so text set by code later survives hiding and
// showing the object.
void Text::OnEnable() {
    if (_localised || key.empty()) return;
    _localised = true;
    if (localizer) text = localizer(key);
}

void Text::ReadFields(FieldReader& f) {
    ReadGraphicFields(f);
    f.Read("text", text);
    f.Read("key", key);
    f.Read("font", font);
    f.Read("fontSize", fontSize);
    if (fontSize < 1 || fontSize > 512) f.Fail("fontSize", "expected a size from 1 to 512");
    f.ReadEnum("alignment", alignment,
               {{"UpperLeft", Anchor::UpperLeft}, {"UpperCenter", Anchor::UpperCenter}, {"UpperRight", Anchor::UpperRight},
                {"MiddleLeft", Anchor::MiddleLeft}, {"MiddleCenter", Anchor::MiddleCenter}, {"MiddleRight", Anchor::MiddleRight},
                {"LowerLeft", Anchor::LowerLeft}, {"LowerCenter", Anchor::LowerCenter}, {"LowerRight", Anchor::LowerRight}});
    f.Read("wrap", wrap);
    f.Read("bestFit", bestFit);
    f.Read("minSize", minSize);
    f.Read("maxSize", maxSize);
    // Checked even when bestFit is off, and reported under maxSize whichever of the two is wrong.
    if (minSize < 1 || maxSize < minSize || maxSize > 512) f.Fail("maxSize", "expected 1 <= minSize <= maxSize <= 512");
    f.Read("lineSpacing", lineSpacing);
    f.Read("outlineColor", outlineColor);
    f.Read("outlineWidth", outlineWidth);
    f.Read("shadowColor", shadowColor);
    f.Read("shadowOffset", shadowOffset);
}

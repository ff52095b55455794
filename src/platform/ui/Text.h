#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/ui/Graphic.h"

class FontAtlas;

/// A label: UTF-8 text in a font at a size (canvas units), aligned in its rectangle, wrapped at spaces,
/// optionally shrunk to fit (best fit between `minSize` and `maxSize`), with an outline or a drop shadow
/// so it reads over a busy level. The glyph quads are kept until the text, its settings, its rectangle or
/// the canvas scale change: an unchanged label costs no layout, no rasterising and no allocation.
class Text : public ComponentOf<Text, Graphic> {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string text;
    /// A localisation key: when set, the label takes its text from `localizer` when first enabled.
    std::string key;
    /// A font file; empty = the game's label font.
    std::string font;
    int fontSize = 32;
    Anchor alignment = Anchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10, maxSize = 64;
    /// Multiplies the font's line height.
    float lineSpacing = 1;
    /// An outline `outlineWidth` canvas units wide (0 = none).
    ColorF outlineColor{0, 0, 0, 0.6f};
    float outlineWidth = 0;
    /// A copy behind the text shifted by `shadowOffset` canvas units ((0, 0) = none).
    ColorF shadowColor{0, 0, 0, 0.35f};
    Vec2 shadowOffset;

    /// How keys become texts (the game points it at its publisher kit's localised texts).
    static inline std::function<std::string(const std::string&)> localizer;

    /// The size the text is drawn at after best fit, canvas units (after the next draw or layout).
    int resolvedFontSize() const { return _resolvedSize; }
    /// Width and height the laid-out lines take, canvas units.
    Vec2 preferredSize() const { return _extent; }
    /// Lays the text out now when something changed (drawing does it too).
    void Rebuild();
    /// Layouts made so far by every label: a label that did not change makes none.
    static uint64_t layouts() { return _layouts; }

    void Draw(UiBatch& batch) override;
    void OnEnable() override;
    void ReadFields(FieldReader& f) override;

private:
    struct GlyphQuad {
        Rect position;  ///< canvas units about the pivot
        Rect atlasPixels;
    };
    struct Line {
        size_t begin, end;
        float width;
    };
    struct Key {
        int fontSize = 0, minSize = 0, maxSize = 0;
        Anchor alignment{};
        bool wrap = false, bestFit = false;
        float lineSpacing = 0, scale = 0;
        Vec2 size;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    void BreakLines(FontAtlas& atlas, float maxWidth);
    Vec2 Measure(FontAtlas& atlas, float maxWidth);

    bool _localised = false;
    Key _built;
    std::string _builtText, _builtFont;
    FontAtlas* _atlas = nullptr;
    float _scale = 1;
    int _resolvedSize = 0;
    Vec2 _extent;
    std::vector<char32_t> _codepoints;
    std::vector<Line> _lines;
    std::vector<GlyphQuad> _quads;
    static inline uint64_t _layouts = 0;
};

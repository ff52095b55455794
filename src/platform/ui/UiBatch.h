#pragma once
#include "platform/render/SpriteBatcher.h"
#include "platform/ui/Affine2D.h"

class Material;
class Texture2D;

/// What user-interface elements draw into: quads given in an element's own space (canvas units about its
/// pivot), mapped to screen pixels and gathered by the sprite batcher, so elements sharing a texture go
/// out in one draw call. Without GL it only counts, so layout and meshing run headless too.
class UiBatch {
public:
    UiBatch(SpriteBatcher& batcher, const Material* material, bool draw) : _batcher(batcher), _material(material), _draw(draw) {}

    /// The element being drawn: its map to the screen and the alpha its ancestors pass down.
    void SetElement(const Affine2D& localToScreen, float alpha) { _matrix = localToScreen; _alpha = alpha; }
    /// Screen rectangle (pixels) quads are cut to from now on; `clip` false draws them whole.
    void SetClip(bool clip, const Rect& screen = {}) { _clip = clip; _clipRect = screen; }
    /// Quads from now on sample `texture` (null = plain white); flushes the batch when it changes.
    void SetTexture(const Texture2D* texture) { SetTexture(TextureRef(texture)); }
    /// The same for a render texture (or a Texture2D) as a raw image shows it.
    void SetTexture(TextureRef texture);
    /// Corners lower-left, upper-left, upper-right, lower-right in the element's space.
    void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], ColorF color);
    /// An axis-aligned rectangle of the element's space showing the uv rectangle `uv`.
    void AddRect(const Rect& r, const Rect& uv, ColorF color);
    /// Draws what is gathered.
    void Flush();

    int quads() const { return _quads; }
    int drawCalls() const { return _drawCalls; }

private:
    SpriteBatcher& _batcher;
    const Material* _material;
    bool _draw;
    bool _begun = false;
    TextureRef _texture;
    Affine2D _matrix;
    float _alpha = 1;
    bool _clip = false;
    Rect _clipRect;
    int _quads = 0, _drawCalls = 0;
};

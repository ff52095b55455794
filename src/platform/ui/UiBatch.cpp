/*
 * Quads gather in a run under one texture: a texture change, or the first quad after a flush,
 * opens a run, and Flush closes it.
 */
#include "platform/ui/UiBatch.h"

void UiBatch::SetTexture(const Texture2D* texture) {
    if (_begun && texture == _texture) return;
    Flush();
    _texture = texture;
    // The material is read only when drawing, so a headless batch may hold a null one.
    if (_draw) _batcher.Begin(*_material, texture);
    _begun = true;
}

void UiBatch::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], ColorF color) {
    if (!_begun) SetTexture(nullptr);
    color.a *= _alpha;
    // Counted before the headless return, so quads() grows without GL while drawCalls() stays 0.
    ++_quads;
    if (!_draw) return;
    Vec3 c[4];
    for (int k = 0; k < 4; ++k) c[k] = _matrix.Apply(corners[k]);
    _batcher.AddQuad(c, uvs, color);
}

void UiBatch::AddRect(const Rect& r, const Rect& uv, ColorF color) {
    const Vec2 c[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    const Vec2 u[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
    AddQuad(c, u, color);
}

void UiBatch::Flush() {
    if (!_begun) return;
    if (_draw && !_batcher.empty()) {
        _batcher.Flush();
        ++_drawCalls;
    }
    _begun = false;
}

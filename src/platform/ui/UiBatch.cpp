/*
 * Maps quads from an element's space to screen pixels, cuts them to the clip rectangle and gathers
 * them until the texture changes or Flush is called. SetElement and SetClip only store state that
 * AddQuad reads, so they must precede the quads they concern. Without _draw the same path still
 * counts quads but leaves the batcher alone.
 */
#include "platform/ui/UiBatch.h"
#include <algorithm>
#include <cmath>

void UiBatch::SetTexture(TextureRef texture) {
    if (_begun && texture == _texture) return;
    // Quads already gathered belong to the old texture, so they go out before it is replaced.
    Flush();
    _texture = texture;
    if (_draw) _batcher.Begin(*_material, texture);
    _begun = true;
}

void UiBatch::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], ColorF color) {
    if (!_begun) SetTexture(TextureRef{});
    color.a *= _alpha;
    Vec2 p[4], uv[4];
    for (int k = 0; k < 4; ++k) p[k] = _matrix.Apply(corners[k]), uv[k] = uvs[k];
    if (_clip) {
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        const Rect& c = _clipRect;
        // Touching an edge counts as outside; returning here also keeps hidden quads out of the
        // count.
        if (x1 <= c.x || x0 >= c.xMax() || y1 <= c.y || y0 >= c.yMax()) return;
        // Corners 0-1 and 2-3 share x, 0-3 and 1-2 share y on an unrotated quad: cut it and its uvs.
        bool axisAligned = std::fabs(p[0].x - p[1].x) < 1e-3f && std::fabs(p[2].x - p[3].x) < 1e-3f &&
                           std::fabs(p[0].y - p[3].y) < 1e-3f && std::fabs(p[1].y - p[2].y) < 1e-3f;
        if (axisAligned) {
            auto cut = [&](int a, int b, bool xAxis, float lo, float hi) {
                // a and b are the two corner pairs' representatives along this axis (a at the low side).
                float& pa = xAxis ? p[a].x : p[a].y;
                float& pb = xAxis ? p[b].x : p[b].y;
                float span = pb - pa;
                // A quad with no extent along this axis would divide by zero below.
                if (span == 0) return;
                float na = std::max(pa, lo), nb = std::min(pb, hi);
                // Fractions of the original span: a quad from 0 to 100 clipped to 25..80 gives
                // 0.25 and 0.8, and the uvs are interpolated to match, so the picture is cropped,
                // not squeezed.
                float ta = (na - pa) / span, tb = (nb - pa) / span;
                int pairA = xAxis ? (a == 0 ? 1 : 2) : (a == 0 ? 3 : 2), pairB = xAxis ? (b == 3 ? 2 : 1) : (b == 1 ? 2 : 3);
                Vec2 ua = uv[a], ub = uv[b], uaPair = uv[pairA], ubPair = uv[pairB];
                uv[a] = Vec2::Lerp(ua, ub, ta), uv[b] = Vec2::Lerp(ua, ub, tb);
                uv[pairA] = Vec2::Lerp(uaPair, ubPair, ta), uv[pairB] = Vec2::Lerp(uaPair, ubPair, tb);
                (xAxis ? p[pairA].x : p[pairA].y) = na, (xAxis ? p[pairB].x : p[pairB].y) = nb;
                pa = na, pb = nb;
            };
            if (p[0].x <= p[3].x) cut(0, 3, true, c.x, c.xMax());
            if (p[0].y <= p[1].y) cut(0, 1, false, c.y, c.yMax());
        }
    }
    ++_quads;
    if (!_draw) return;
    Vec3 c3[4];
    for (int k = 0; k < 4; ++k) c3[k] = p[k];
    _batcher.AddQuad(c3, uv, color);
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
    // The next quad must start a new batch, even with the same texture; without a SetTexture call
    // first, AddQuad falls back to an empty TextureRef.
    _begun = false;
}

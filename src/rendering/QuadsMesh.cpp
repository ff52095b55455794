/*
 * Turns the liquid's particles into quads of one fixed-size mesh and colours them. An update
 * writes positions into the vertex array, collapses the quads it does not use, and then copies the
 * array into the mesh; colours take the same route through their own array. Most colour modes go
 * through ColorParticles, which places the quads by the skin and then asks a small function for
 * the colour of each shown slot. Writing to an array alone shows nothing until ApplyVertices or
 * ApplyColors runs.
 */
#include "rendering/QuadsMesh.h"

#include <algorithm>
#include <cmath>
#include "common/UtilsGeometry.h"
#include "fluid/Fluid.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "progression/Skin.h"
#include "rendering/ColorHSV.h"

namespace {
// Saturation and value of the hue modes come from palette entry 0 (white without a palette).
void PaletteSV(const Skin& skin, float& s, float& v) {
    float h;
    // The hue is computed but dropped: callers supply their own and take only s and v.
    ColorHSV::RGBToHSV(skin.spriteColors.empty() ? ColorF{} : skin.spriteColors[0], h, s, v);
}

// Degrees of the neighbour-count hue; integer arithmetic as the skins were tuned with.
int NeighbourHueDegrees(const Skin& skin, int neighboursCount) {
    // The remainder covers only the product, so the start hue can push the result past 360. With
    // start 350 and multiplier 60, 7 neighbours give 420 % 360 = 60, then 410.
    return skin.neigboursStartHue + (neighboursCount * skin.neigboursHueMultiplicator) % 360;
}

Vec2 ToVec2(FluidVec2 v) { return {v.x, v.y}; }
} // namespace

QuadsMesh::QuadsMesh(int capacity, int minNeighboursToDrawParticle)
    : mesh(std::make_shared<Mesh>()), vertices((size_t)capacity * 4), colors((size_t)capacity * 4),
      uv((size_t)capacity * 4), triangles((size_t)capacity * 6), _capacity(capacity),
      _minNeighboursToDrawParticle(minNeighboursToDrawParticle) {
    for (int k = 0; k < capacity; ++k) {
        int v = 4 * k;
        uv[v] = {0, 0};
        uv[v + 1] = {0, 1};
        uv[v + 2] = {1, 1};
        uv[v + 3] = {1, 0};
        // Both triangles share the diagonal from lower-left to upper-right. Quad 2 starts at
        // vertex 8 and gets the indices 8, 9, 10 and 8, 10, 11.
        int* t = &triangles[(size_t)k * 6];
        t[0] = v;
        t[1] = v + 1;
        t[2] = v + 2;
        t[3] = v;
        t[4] = v + 2;
        t[5] = v + 3;
    }
    mesh->MarkDynamic();
    mesh->SetVertices(vertices);
    // The colours are still ColorF{}, which is white. UpdateMeshWithFluidPlusNeighbours never
    // writes colours, so its blobs stay white unless a colour method has run on this mesh.
    mesh->SetColors(colors);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
}

int QuadsMesh::ShownParticles(const Fluid& fluid) const {
    // The smallest of the three limits wins, so loops up to this count stay inside both the
    // particle array and the quad arrays. A count of 120 with 110 stored particles and capacity
    // 100 gives 100.
    return std::clamp(std::min(fluid.particlesCount, (int)fluid.particles.size()), 0, _capacity);
}

void QuadsMesh::SetQuad(int k, Vec2 c, float r) { SetQuad(k, c, r, r); }

void QuadsMesh::SetQuad(int k, Vec2 c, float rx, float ry) {
    Vec3* v = &vertices[(size_t)k * 4];
    v[0] = {c.x - rx, c.y - ry, 0};
    v[1] = {c.x - rx, c.y + ry, 0};
    v[2] = {c.x + rx, c.y + ry, 0};
    v[3] = {c.x + rx, c.y - ry, 0};
}

// The corners are turned one by one about the quad's own centre, in the same order as SetQuad, so
// the fixed uv and indices still fit.
void QuadsMesh::SetRotatedQuad(int k, Vec2 c, float r, float radians) {
    Vec3* v = &vertices[(size_t)k * 4];
    v[0] = Utils::rotateVector2({c.x - r, c.y - r}, c, radians);
    v[1] = Utils::rotateVector2({c.x - r, c.y + r}, c, radians);
    v[2] = Utils::rotateVector2({c.x + r, c.y + r}, c, radians);
    v[3] = Utils::rotateVector2({c.x + r, c.y - r}, c, radians);
}

// Four equal corners leave both triangles without area, while the indices stay valid.
void QuadsMesh::Collapse(int k) { std::fill_n(&vertices[(size_t)k * 4], 4, Vec3{}); }

// Clears what earlier frames left in the tail; otherwise particles that are gone would stay
// visible. With capacity 100 and first 60, vertices 240 to 399 are reset. When first equals the
// capacity there is no tail.
void QuadsMesh::CollapseFrom(int first) {
    if (first < _capacity) std::fill(vertices.begin() + (long)first * 4, vertices.end(), Vec3{});
}

void QuadsMesh::SetQuadColor(int k, ColorF c) { std::fill_n(&colors[(size_t)k * 4], 4, c); }

void QuadsMesh::ApplyVertices(bool recalculateBounds) {
    mesh->SetVertices(vertices);
    if (recalculateBounds) mesh->RecalculateBounds();
}

void QuadsMesh::ApplyColors() { mesh->SetColors(colors); }

void QuadsMesh::UpdateMeshWithFluid(const Fluid& fluid, const Skin& skin) {
    const float t = Time::time;
    const int n = ShownParticles(fluid);
    float angle = 0;  // degrees
    for (int j = 0; j < n; ++j) {
        const FluidParticle& p = fluid.particles[(size_t)j];
        float r = skin.particleRadius;
        // The slot index shifts the phase, so the pulse runs through the slots as a wave. With the
        // sine at 1, amplitude 0.2, radius 10, 6 neighbours and a divisor of 12, r is 1.2 * 10 *
        // 0.5 = 6.
        if (skin.animateScale)
            r = (std::sin((j * 0.1f + t) * skin.scaleFreq) * skin.scaleAmp + 1) *
                (skin.particleRadius * ((float)p.neighboursCount / skin.neigboursCountRadiusK));
        // The angle comes from the absolute time, not from a running sum, so all quads share one
        // angle and frame rate does not alter the speed.
        if (skin.animateRotation) angle = t * skin.rotationSpeed;
        if (p.neighboursCount < _minNeighboursToDrawParticle || j % skin.drawEachParticle != _minNeighboursToDrawParticle)
            Collapse(j);
        else if (skin.animateRotation)
            SetRotatedQuad(j, ToVec2(p.pos), r, angle * kDeg2Rad);
        else
            SetQuad(j, ToVec2(p.pos), r);
    }
    CollapseFrom(n);
    ApplyVertices(true);
}

void QuadsMesh::UpdateMeshWithNeghboursCountColorAndRadius(const Fluid& fluid, const Skin& skin) {
    const float t = Time::time;
    const int n = ShownParticles(fluid);
    float angle = 0;  // degrees
    for (int j = 0; j < n; ++j) {
        const FluidParticle& p = fluid.particles[(size_t)j];
        float s = skin.animateScale ? std::sin((j * 0.1f + t) * skin.scaleFreq) * skin.scaleAmp + 1 : 1.0f;
        // The neighbour count scales the radius even when animateScale is off; only the pulse s
        // drops out then.
        float r = s * skin.particleRadius * ((float)p.neighboursCount / skin.neigboursCountRadiusK);
        if (skin.animateRotation) angle = t * skin.rotationSpeed;
        if (p.neighboursCount < _minNeighboursToDrawParticle) Collapse(j);
        else if (skin.animateRotation) SetRotatedQuad(j, ToVec2(p.pos), r, angle * kDeg2Rad);
        else SetQuad(j, ToVec2(p.pos), r);
    }
    CollapseFrom(n);
    ApplyVertices(true);

    float sat, val;
    PaletteSV(skin, sat, val);
    const size_t paletteSize = skin.spriteColors.size();
    for (int k = 0; k < n; ++k) {
        // Brings hues above 1 back into range: 410 degrees is about 1.139 and becomes 0.139.
        float hue = (float)NeighbourHueDegrees(skin, fluid.particles[(size_t)k].neighboursCount) / 360.0f;
        while (hue > 1) hue -= 1;
        // The palette is picked by slot, not by neighbour count, so a particle keeps its colour
        // while it stays in its slot.
        SetQuadColor(k, paletteSize >= 2 ? skin.spriteColors[(size_t)k % paletteSize] : ColorHSV::HSVToRGB(hue, sat, val));
    }
    ApplyColors();
}

void QuadsMesh::UpdateMeshWithFluidPlusNeighbours(const Fluid& fluid, float particleRadius) {
    const int n = ShownParticles(fluid);
    const int minCount = _minNeighboursToDrawParticle;
    for (int i = 0; i < n; ++i) {
        const FluidParticle& p = fluid.particles[(size_t)i];
        if (p.neighboursCount < minCount) Collapse(i);
        else SetQuad(i, ToVec2(p.pos), particleRadius);
    }
    // Every pair uses up a quad, drawn or not, so the blobs keep the order of the neighbour search.
    const float h = fluid.simulationPars.h;
    const int pairs = std::min(fluid.pairsCount, (int)fluid.allPairs.size());
    // Pair blobs start right after the particle quads and stop at the capacity. With 80 particles,
    // 50 pairs and capacity 100, the first 20 pairs get quads 80 to 99.
    int j = n;
    for (int k = 0; k < pairs && j < _capacity; ++k, ++j) {
        const FluidPair& pair = fluid.allPairs[(size_t)k];
        const FluidParticle& a = fluid.particles[pair.i1];
        const FluidParticle& b = fluid.particles[pair.i2];
        Vec2 pa = ToVec2(a.pos), pb = ToVec2(b.pos);
        // Pairs drift apart between the neighbour search and this frame's render.
        if (a.neighboursCount >= minCount && b.neighboursCount >= minCount && (pb - pa).sqrMagnitude() <= h * h)
            SetQuad(j, (pa + pb) * 0.5f, particleRadius);
        else
            Collapse(j);
    }
    // j is now one past the last pair quad; collapsing from n would erase the blobs just placed.
    CollapseFrom(j);
    // No bounds: the distance-field renderer draws the mesh explicitly, never culled.
    ApplyVertices(false);
}

void QuadsMesh::UpdateMeshWithFluid(const Fluid& fluid, float particleRadius, Vec2 offset, Quat rotation, Vec3 scale,
                                    Vec2 particleScale) {
    const int n = ShownParticles(fluid);
    const float radians = -rotation.eulerAngles().z * kDeg2Rad;
    const float rx = particleScale.x * particleRadius, ry = particleScale.y * particleRadius;
    for (int j = 0; j < n; ++j) {
        const FluidParticle& p = fluid.particles[(size_t)j];
        if (p.neighboursCount < _minNeighboursToDrawParticle) {
            Collapse(j);
            continue;
        }
        // The offset is added before the turn, so it turns too. Position (3, 0) with offset (1,
        // 0), a half turn and scale 2 ends at (-8, 0). The scale moves centres only; quad size
        // comes from particleScale.
        Vec2 q = Utils::rotateVector2(ToVec2(p.pos) + offset, {0, 0}, radians);
        SetQuad(j, {scale.x * q.x, scale.y * q.y}, rx, ry);
    }
    CollapseFrom(std::min(n, fluid.simulationPars.capacity));
    ApplyVertices(true);
}

template <class F>
void QuadsMesh::ColorParticles(const Fluid& fluid, const Skin& skin, F colorOf) {
    UpdateMeshWithFluid(fluid, skin);
    const int n = ShownParticles(fluid);
    // Collapsed quads within the shown slots are coloured too. Slots from n on keep older colours,
    // which cannot show because they have no area.
    for (int i = 0; i < n; ++i) SetQuadColor(i, colorOf(i, fluid.particles[(size_t)i]));
    ApplyColors();
}

void QuadsMesh::UpdateMeshWithColors(const Fluid& fluid, const Skin& skin, const std::vector<ColorF>& drawColors) {
    if (drawColors.empty()) {
        UpdateMeshWithFluid(fluid, skin);
        return;
    }
    // With three colours, slot 7 takes entry 1.
    ColorParticles(fluid, skin, [&](int i, const FluidParticle&) { return drawColors[(size_t)i % drawColors.size()]; });
}

void QuadsMesh::UpdateMeshWithColors(const Fluid& fluid, const Skin& skin) {
    // A one-colour palette sweeps from its colour to itself.
    const ColorF from = skin.spriteColors.empty() ? ColorF{} : skin.spriteColors.front();
    const ColorF to = skin.spriteColors.size() >= 2 ? skin.spriteColors[1] : from;
    float h0, h1, s, v, unused;
    ColorHSV::RGBToHSV(from, h0, unused, unused);
    // Saturation and value come from the second colour for the whole sweep; the first gives only
    // its hue.
    ColorHSV::RGBToHSV(to, h1, s, v);
    const float t = Time::time;
    const float count = (float)fluid.particlesCount;
    ColorParticles(fluid, skin, [&](int i, const FluidParticle&) {
        // This runs only for shown slots, so count is at least 1 here and i / count stays below 1.
        float h = h0 + (h1 - h0) * ((float)i / count);
        // Adding the time turns the hue once round per second. A hue of 0.2 at time 1.5 gives 612
        // degrees, then 252, so 0.7.
        int n = Mathf::RoundToInt((h + t) * 360);
        return ColorHSV::HSVToRGB((float)(n % 360) / 360.0f, s, v);
    });
}

void QuadsMesh::UpdateMeshWithRadialColors(const Fluid& fluid, const Skin& skin) {
    float s, v;
    PaletteSV(skin, s, v);
    ColorParticles(fluid, skin, [&](int, const FluidParticle& p) {
        float alpha = Utils::SignedAngle(ToVec2(p.pos), {1, 0});
        // Folds negative angles onto the upper half: -90 becomes 90 and gives hue 0.25, so
        // opposite directions share a colour.
        if (alpha < 0) alpha += 180;
        return ColorHSV::HSVToRGB(alpha / 360.0f, s, v);
    });
}

void QuadsMesh::UpdateMeshWithColor(const Fluid& fluid, ColorF color, const Skin& skin) {
    ColorParticles(fluid, skin, [&](int, const FluidParticle&) { return color; });
}

void QuadsMesh::UpdateMeshWithNeghboursCountColor(const Fluid& fluid, const Skin& skin) {
    float s, v;
    PaletteSV(skin, s, v);
    ColorParticles(fluid, skin, [&](int, const FluidParticle& p) {
        return ColorHSV::HSVToRGB((float)NeighbourHueDegrees(skin, p.neighboursCount) / 360.0f, s, v);
    });
}

void QuadsMesh::UpdateMeshWithVecolicyColor(const Fluid& fluid, const Skin& skin) {
    float s, v;
    PaletteSV(skin, s, v);
    ColorParticles(fluid, skin, [&](int, const FluidParticle& p) {
        float speed = ToVec2(p.velocity).magnitude();
        // Only the scaled speed wraps, before the start hue is added: speed 2.5 times 200 is 500,
        // which wraps to 140, and a start of 30 makes 170.
        float degrees = std::fmod(speed * (float)skin.neigboursHueMultiplicator, 360.0f) + (float)skin.neigboursStartHue;
        return ColorHSV::HSVToRGB(degrees / 360.0f, s, v);
    });
}

void QuadsMesh::UpdateMeshWithPositionColor(const Fluid& fluid, const Skin& skin) {
    float s, v;
    PaletteSV(skin, s, v);
    ColorParticles(fluid, skin, [&](int, const FluidParticle& p) {
        float alpha = Utils::SignedAngle(ToVec2(p.pos), {1, 0});
        // The angle in degrees goes into the sine as if it were radians: a slow sweep the skins rely on.
        int d = Mathf::RoundToInt((std::sin(alpha / 360.0f) + 1) * 0.5f * 360);
        // d takes the place of a neighbour count, so the skin's multiplier and start hue still
        // apply. Angle 0 gives d = 180 and angle 90 gives 225.
        return ColorHSV::HSVToRGB((float)NeighbourHueDegrees(skin, d) / 360.0f, s, v);
    });
}

void QuadsMesh::UpdateColorsPlusNeighbours(const std::vector<ColorF>& skinSpriteColors) {
    if (skinSpriteColors.empty()) return;
    // Covers the full capacity, so slots filled later already have a colour. Positions stay
    // untouched, and each call draws new colours, so calling it every frame would flicker.
    for (int k = 0; k < _capacity; ++k)
        SetQuadColor(k, skinSpriteColors[(size_t)Random::Colours().Range(0, (int)skinSpriteColors.size())]);
    ApplyColors();
}

#pragma once
// The ground collision field: the outline of a ground picture's dark pixels as line segments, stamped
// into a per-pixel cell grid so that a particle finds the segments near it by looking at its own cell.
//
// Texture space is pixels, cell (x, y) at index x + w·y with y counted from the bottom row. World point p
// and texture point t relate by t = textureOffset + Rot(θ)·((p + worldCollisionOffset)·scale), with Rot
// the counter-clockwise rotation and θ the field's rotation, refreshed by every ground pass.

#include "native/FluidPlugin.h"

#include <cstdint>
#include <vector>

class GroundField {
public:
    enum class CellKind : uint8_t { Empty = 0, Solid = 1, Edge = 2 };

    // A piece of outline, texture pixels; n is the unit normal (e.y, -e.x) of a -> b.
    struct Segment {
        FluidVec2 a, b, n;
    };

    struct Placement {
        FluidVec2 worldCollisionOffset{0.0f, 0.0f}; // world units
        FluidVec2 textureOffset{0.0f, 0.0f};        // pixels
        float world2collisionScale = 1.0f;         // pixels per world unit
    };

    // Pixels with red < threshold / 255 are solid. fluidR (world units) sets how far from the outline
    // cells learn about a segment; padding (pixels) moves the outline into the solid area.
    GroundField(int32_t w, int32_t h, const FluidColor* pixels, float fluidR, const Placement& placement,
                float padding, float threshold);

    void SetRotation(float radians);

    // Pushes one particle (radius r, world units) out of the ground.
    void PushOut(FluidParticle& particle, float r) const;

    FluidVec2 ToTexture(FluidVec2 world) const;
    FluidVec2 ToWorld(FluidVec2 texture) const;

    CellKind KindAt(int32_t x, int32_t y) const { return _kinds[Index(x, y)]; }
    // The segments an edge cell records (0 to 2; 0 for other cells), in the order they were stamped.
    int32_t SegmentCountAt(int32_t x, int32_t y) const;
    const Segment& SegmentAt(int32_t x, int32_t y, int32_t k) const;
    const std::vector<Segment>& Segments() const { return _segments; }

private:
    // An edge cell remembers at most two segments; more would not change where its particles go.
    struct EdgeCell {
        int32_t segments[2];
        int32_t count;
    };

    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x) + static_cast<size_t>(_w) * y; }
    bool InGrid(int32_t x, int32_t y) const { return x >= 0 && x < _w && y >= 0 && y < _h; }
    const EdgeCell* EdgeAt(int32_t x, int32_t y) const;

    void AddSegment(FluidVec2 a, FluidVec2 b, float reach);
    void Stamp(FluidVec2 sample, int32_t segment);
    void Contact(FluidParticle& particle, const Segment& segment, float r) const;
    // Particle deep in the solid area: leave along its path from prevPos.
    void EscapeSolid(FluidParticle& particle, FluidVec2 t, float r) const;

    int32_t _w, _h;
    Placement _placement;
    float _cos = 1.0f, _sin = 0.0f; // of the rotation
    std::vector<CellKind> _kinds;
    std::vector<int32_t> _edgeOf; // per cell: index into _edges, or -1
    std::vector<EdgeCell> _edges;
    std::vector<Segment> _segments;
};

#pragma once
// A shape of the shape space: a circle, a capsule around a segment, or a closed polygon, kept in its
// body's local frame and in world form (refreshed from the body's pose once per collision pass).
// Handed to the game as an opaque handle (declared in FluidPlugin.h).

#include "native/FluidPlugin.h"
#include "native/ShapeSpaceBox.h"

#include <cstdint>
#include <vector>

struct ShapeSpaceBody;

enum class ShapeSpaceShapeKind : int32_t { Circle = 0, Segment = 1, Polygon = 2 };

// Result of the closest-point test: either the point is inside the shape, or `point` is the nearest
// point of the shape's surface.
struct ShapeSpaceClosest {
    bool inside = false;
    FluidVec2 point{0.0f, 0.0f};
};

struct ShapeSpaceShape {
    static ShapeSpaceShape Circle(ShapeSpaceBody* body, int32_t id, float radius, FluidVec2 offset);
    static ShapeSpaceShape Segment(ShapeSpaceBody* body, int32_t id, FluidVec2 a, FluidVec2 b, float radius);
    // The vertices are copied with the offset added, in the given order; the last joins the first.
    // Neither convexity nor winding is assumed.
    static ShapeSpaceShape Polygon(ShapeSpaceBody* body, int32_t id, const FluidVec2* verts, int32_t numVerts,
                                   FluidVec2 offset);

    // Recomputes the world form and the bounding box from the body's current pose.
    void Refresh();
    // Refresh() if the body's pose was updated since the last one; whether it did.
    bool RefreshIfMoved();

    ShapeSpaceClosest Closest(FluidVec2 p) const;

    // True only when p is certainly outside the shape and farther than `distance` from it, with room to
    // spare for rounding, so that Closest(p) would report neither inside nor a surface point within
    // `distance`: queries skip such shapes without the full test. Answers for convex polygons, from their
    // edge lines; false (unsure) for other shapes.
    bool CertainlyBeyond(FluidVec2 p, float distance) const;

    ShapeSpaceShapeKind Kind() const { return _kind; }
    ShapeSpaceBody* Body() const { return _body; }
    int32_t Id() const { return _id; }
    const ShapeSpaceBox& Box() const { return _box; }

private:
    ShapeSpaceShape(ShapeSpaceShapeKind kind, ShapeSpaceBody* body, int32_t id, float radius);
    void FindConvexity();

    ShapeSpaceShapeKind _kind;
    ShapeSpaceBody* _body;
    int32_t _id;
    float _radius; // circle and capsule radius, world units; 0 for polygons
    uint32_t _poseRevision = 0; // the body's pose revision at the last refresh
    // Polygons: whether the outline is convex and simple, and its turning sense (+1 counter-clockwise,
    // -1 clockwise). A rigid pose keeps both, so they are found once, from the local vertices.
    bool _convex = false;
    float _turn = 0.0f;
    // Rounding allowance of CertainlyBeyond for this shape's coordinates (world units).
    float _slack = 0.0f;
    // Circle: the centre; segment: the two end points; polygon: the vertices.
    std::vector<FluidVec2> _local;
    std::vector<FluidVec2> _world;
    // Polygon edge i runs from vertex i to vertex i + 1 (the last to the first). Kept with the world form
    // so the closest-point test does no division per edge.
    struct Edge {
        FluidVec2 a;
        FluidVec2 delta;    // to the next vertex
        float invLengthSq; // 1 / |delta|², or 0 for a zero-length edge
        // Convex polygons: unit normal pointing out of the polygon and its offset (normal · a), so that
        // normal · p - offset is p's distance beyond the edge's line; zero for a zero-length edge.
        FluidVec2 normal;
        float offset;
    };
    std::vector<Edge> _edges;
    ShapeSpaceBox _box;
};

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

    ShapeSpaceClosest Closest(FluidVec2 p) const;

    ShapeSpaceShapeKind Kind() const { return _kind; }
    ShapeSpaceBody* Body() const { return _body; }
    int32_t Id() const { return _id; }
    const ShapeSpaceBox& Box() const { return _box; }

private:
    ShapeSpaceShape(ShapeSpaceShapeKind kind, ShapeSpaceBody* body, int32_t id, float radius);

    ShapeSpaceShapeKind _kind;
    ShapeSpaceBody* _body;
    int32_t _id;
    float _radius; // circle and capsule radius, world units; 0 for polygons
    // Circle: the centre; segment: the two end points; polygon: the vertices.
    std::vector<FluidVec2> _local;
    std::vector<FluidVec2> _world;
    // Polygon edge i runs from vertex i to vertex i + 1 (the last to the first). Kept with the world form
    // so the closest-point test does no division per edge.
    struct Edge {
        FluidVec2 a;
        FluidVec2 delta;    // to the next vertex
        float invLengthSq; // 1 / |delta|², or 0 for a zero-length edge
    };
    std::vector<Edge> _edges;
    ShapeSpaceBox _box;
};

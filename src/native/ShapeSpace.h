#pragma once
// The rigid-shape space: the level's colliders as bodies and shapes, and the collision pass that pushes
// particles out of the solid shapes and records per body which particles touched it. It stores shapes and
// answers proximity queries only; nothing in it moves by itself.

#include "native/FluidPlugin.h"
#include "native/ShapeSpaceBody.h"
#include "native/ShapeSpaceIndex.h"
#include "native/ShapeSpaceShape.h"

#include <cstdint>
#include <memory>
#include <vector>

class ShapeSpace {
public:
    // Cell sizes of the two indexes, world units. Solid shapes are walls, ledges and drawn strokes packed
    // into a 320 x 568 screen: cells of 64 keep a bucket's list to the few shapes near a particle (larger
    // cells measured about 10% slower per pass). Triggers are a handful of items.
    static constexpr float SolidCellSize = 64.0f;
    static constexpr float TriggerCellSize = 100.0f;

    ShapeSpace();

    ShapeSpaceBody* AddBody();
    // Whether the handle is a body of this space (handles of an earlier space are not).
    bool Owns(const ShapeSpaceBody* body) const;
    // Takes the shape (its world form already computed) and files it as a trigger or a solid.
    ShapeSpaceShape* AddShape(const ShapeSpaceShape& shape, bool isTrigger);
    int32_t NextShapeId() const { return static_cast<int32_t>(_shapes.size()); }

    // One collision pass over the first `count` slots with particle radius pars.r (world units).
    void ResolveCollisions(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars);

private:
    struct Nearest {
        const ShapeSpaceShape* shape = nullptr;
        FluidVec2 point{0.0f, 0.0f};
    };

    // The solid shape nearest to p within `reach` (world units) and its closest point; the point is p
    // itself when p is inside or within 1e-5 squared of the surface.
    Nearest NearestSolid(FluidVec2 p, float reach);
    void RecordTriggerContacts(FluidParticle& particle, float radius, size_t limit);
    void PushOut(FluidParticle& particle, float radius, size_t limit);

    ShapeSpaceIndex _solid{SolidCellSize};
    ShapeSpaceIndex _trigger{TriggerCellSize};
    // Handles are pointers, so bodies and shapes never move once created.
    std::vector<std::unique_ptr<ShapeSpaceBody>> _bodies;
    std::vector<std::unique_ptr<ShapeSpaceShape>> _shapes; // by id: ids count from 0 in each space
};

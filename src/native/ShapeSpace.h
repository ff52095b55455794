#pragma once
// The rigid-shape space: the level's colliders as bodies and shapes, and the collision pass that pushes
// particles out of the solid shapes and records per body which particles touched it. It stores shapes and
// answers proximity queries only; nothing in it moves by itself.

#include "native/FluidPlugin.h"
#include "native/JobPool.h"
#include "native/ShapeSpaceBody.h"
#include "native/ShapeSpaceIndex.h"
#include "native/ShapeSpaceShape.h"

#include <cstdint>
#include <memory>
#include <vector>

class ShapeSpace {
public:
    ShapeSpace();

    ShapeSpaceBody* AddBody();
    // Whether the handle is a body of this space (handles of an earlier space are not).
    bool Owns(const ShapeSpaceBody* body) const;
    // Takes the shape (its world form already computed) and files it as a trigger or a solid.
    ShapeSpaceShape* AddShape(const ShapeSpaceShape& shape, bool isTrigger);
    int32_t NextShapeId() const { return static_cast<int32_t>(_shapes.size()); }

    // One collision pass over the first `count` slots with particle radius pars.r (world units). A
    // particle's push-out reads the shapes and writes only that particle, so ranges of slots go side by
    // side; their contacts are recorded afterwards range after range, in slot order as with one thread.
    void ResolveCollisions(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars, JobPool& jobs);

private:
    // A contact found by a range, recorded on its body once the ranges are done.
    struct Contact {
        ShapeSpaceBody* body;
        FluidParticle* particle;
    };
    using Contacts = std::vector<Contact>;

    struct Nearest {
        const ShapeSpaceShape* shape = nullptr;
        FluidVec2 point{0.0f, 0.0f};
    };

    // The solid shape nearest to p within `reach` (world units, at most twice the pass's radius) and its
    // closest point; the point is p itself when p is inside or within 1e-5 squared of the surface. `cell`
    // is the solid index's cell under p (ShapeSpaceIndex::Grid). Shapes certainly farther than `matters`
    // from p are passed over: the caller has no use for them even as the nearest.
    Nearest NearestSolid(int32_t cell, FluidVec2 p, float reach, float matters) const;
    // Both take their index's near cell under the particle's position (Grid::NearCellAt, >= 0).
    void RecordTriggerContacts(FluidParticle& particle, int32_t cell, float radius, Contacts& found) const;
    void PushOut(FluidParticle& particle, int32_t cell, float radius, Contacts& found) const;

    ShapeSpaceIndex _solid;
    ShapeSpaceIndex _trigger;
    // Handles are pointers, so bodies and shapes never move once created.
    std::vector<std::unique_ptr<ShapeSpaceBody>> _bodies;
    std::vector<std::unique_ptr<ShapeSpaceShape>> _shapes; // by id: ids count from 0 in each space
    // Per range of a pass; they keep their room from pass to pass, as the bodies' lists do.
    Contacts _found[JobPool::MaxThreads * JobPool::PartsPerThread];
};

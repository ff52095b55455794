// C entry points of the rigid-shape space. The space is module state: one at a time, replaced by
// RecreateShapeSpace when a level's root object is created.

#include "native/FluidPlugin.h"
#include "native/JobPool.h"
#include "native/ShapeSpace.h"

#include <memory>

namespace {

std::unique_ptr<ShapeSpace> s_space;

// Booleans cross the boundary as 4-byte values; only bit 0 counts.
bool Flag(int32_t value) { return (value & 1) != 0; }

// A collider of the previous level may still hold a handle of the previous space for a frame; such a
// handle is refused rather than dereferenced.
ShapeSpaceBody* CurrentBody(ShapeSpaceBody* body) { return s_space && s_space->Owns(body) ? body : nullptr; }

} // namespace

extern "C" {

void RecreateShapeSpace(void) {
    s_space.reset();
    s_space = std::make_unique<ShapeSpace>();
}

ShapeSpaceBody* AddShapeSpaceBody(void) { return s_space ? s_space->AddBody() : nullptr; }

void UpdateShapeSpaceBodyTransform(ShapeSpaceBody* body, FluidVec2 pos, float rotationRad, int32_t isActive) {
    if (ShapeSpaceBody* b = CurrentBody(body)) b->SetPose(pos, rotationRad, Flag(isActive));
}

ShapeSpaceShape* AddShapeSpacePolygon(ShapeSpaceBody* body, const FluidVec2* verts, int32_t numVerts,
                                      FluidVec2 shapeOffset, int32_t isTrigger) {
    ShapeSpaceBody* b = CurrentBody(body);
    if (b == nullptr || verts == nullptr || numVerts < 1) return nullptr;
    return s_space->AddShape(ShapeSpaceShape::Polygon(b, s_space->NextShapeId(), verts, numVerts, shapeOffset),
                             Flag(isTrigger));
}

ShapeSpaceShape* AddShapeSpaceCircle(ShapeSpaceBody* body, float radius, FluidVec2 offset, int32_t isTrigger) {
    ShapeSpaceBody* b = CurrentBody(body);
    if (b == nullptr) return nullptr;
    return s_space->AddShape(ShapeSpaceShape::Circle(b, s_space->NextShapeId(), radius, offset), Flag(isTrigger));
}

ShapeSpaceShape* AddShapeSpaceSegment(ShapeSpaceBody* body, FluidVec2 a, FluidVec2 b, float radius,
                                      int32_t isTrigger) {
    ShapeSpaceBody* owner = CurrentBody(body);
    if (owner == nullptr) return nullptr;
    return s_space->AddShape(ShapeSpaceShape::Segment(owner, s_space->NextShapeId(), a, b, radius),
                             Flag(isTrigger));
}

void ResolveFluidShapeSpaceCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                                      float dt) {
    (void)dt; // push-out is positional; the half step's length does not enter it
    if (s_space) s_space->ResolveCollisions(particles, particlesCount, *pars, SolverJobs());
}

int32_t GetCollidedBodyParticles(ShapeSpaceBody* body, int32_t* collidedPids) {
    const ShapeSpaceBody* b = CurrentBody(body);
    if (b == nullptr) return 0;
    const auto& contacts = b->Contacts();
    if (collidedPids != nullptr)
        for (size_t i = 0; i < contacts.size(); ++i) collidedPids[i] = contacts[i]->index;
    return static_cast<int32_t>(contacts.size());
}

} // extern "C"

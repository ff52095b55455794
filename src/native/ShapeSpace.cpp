#include "native/ShapeSpace.h"

#include "native/ShapeSpaceMath.h"

#include <algorithm>

using namespace ShapeSpaceMath;

namespace {

// Squared distance (world units²) below which a point counts as on or inside a shape.
constexpr float ContactEpsilon = 1e-5f;
// Starting best squared distance of the nearest-shape search.
constexpr float FarSquared = 1e8f;

} // namespace

ShapeSpace::ShapeSpace() = default;

ShapeSpaceBody* ShapeSpace::AddBody() {
    _bodies.push_back(std::make_unique<ShapeSpaceBody>());
    return _bodies.back().get();
}

bool ShapeSpace::Owns(const ShapeSpaceBody* body) const {
    return body != nullptr && std::any_of(_bodies.begin(), _bodies.end(),
                                          [body](const std::unique_ptr<ShapeSpaceBody>& b) { return b.get() == body; });
}

ShapeSpaceShape* ShapeSpace::AddShape(const ShapeSpaceShape& shape, bool isTrigger) {
    _shapes.push_back(std::make_unique<ShapeSpaceShape>(shape));
    ShapeSpaceShape* added = _shapes.back().get();
    (isTrigger ? _trigger : _solid).Add(added);
    return added;
}

ShapeSpace::Nearest ShapeSpace::NearestSolid(FluidVec2 p, float reach) {
    Nearest nearest;
    float bestSq = FarSquared;
    _solid.Query(ShapeSpaceBox::Around(p, reach), [&](const ShapeSpaceShape& shape) {
        const ShapeSpaceClosest c = shape.Closest(p);
        if (c.inside) { // inside wins at once; among several, the last one met
            bestSq = 0.0f;
            nearest = {&shape, p};
            return;
        }
        const float distSq = LengthSquared(p - c.point);
        if (distSq < bestSq) {
            bestSq = distSq;
            nearest = {&shape, c.point};
        }
    });
    if (bestSq < ContactEpsilon) nearest.point = p;
    return nearest;
}

void ShapeSpace::RecordTriggerContacts(FluidParticle& particle, float radius, size_t limit) {
    const FluidVec2 p = particle.pos;
    // Only shapes within R can record the particle, and their boxes overlap p ± R, so the narrower box
    // finds the same contacts as one of 2R while testing fewer shapes.
    _trigger.Query(ShapeSpaceBox::Around(p, radius), [&](const ShapeSpaceShape& shape) {
        if (shape.Kind() == ShapeSpaceShapeKind::Segment) return; // trigger segments record nothing
        const ShapeSpaceClosest c = shape.Closest(p);
        if (c.inside || LengthSquared(p - c.point) <= radius * radius) shape.Body()->RecordContact(&particle, limit);
    });
}

void ShapeSpace::PushOut(FluidParticle& particle, float radius, size_t limit) {
    // The nearest solid within 2R only moves the particle when it is nearer than R (or contains it), and
    // such a shape's box overlaps pos ± R; any farther winner leaves the particle as it is. So searching
    // within R gives the same result as within 2R, with fewer shapes tested.
    const Nearest hit = NearestSolid(particle.pos, radius);
    if (hit.shape == nullptr) return;
    FluidVec2 c = hit.point;
    FluidVec2 d = particle.pos - c;
    float s = LengthSquared(d);

    if (s < ContactEpsilon) {
        // Inside a solid: leave the way the particle came in, from the surface nearest to where it was.
        // From prevPos the full reach counts: any surface within 2R becomes the exit point.
        const Nearest from = NearestSolid(particle.prevPos, 2.0f * radius);
        if (from.shape == nullptr) return;
        c = from.point;
        d = particle.prevPos - c;
        if (LengthSquared(d) < ContactEpsilon) { // it was inside already: stuck, so park it
            particle.freezed = 1;
            return;
        }
        s = radius * radius - ContactEpsilon;
    }

    if (s > ContactEpsilon && s < radius * radius) {
        particle.pos = c + (d * radius) / std::sqrt(LengthSquared(d));
        hit.shape->Body()->RecordContact(&particle, limit);
    }
}

void ShapeSpace::ResolveCollisions(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars) {
    for (const std::unique_ptr<ShapeSpaceShape>& shape : _shapes) shape->Refresh();
    _solid.Rebuild();
    _trigger.Rebuild();
    for (const std::unique_ptr<ShapeSpaceBody>& body : _bodies) body->ClearContacts();

    const size_t limit = static_cast<size_t>(std::max(pars.capacity, 0));
    const float radius = pars.r;
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& particle = particles[i];
        if (particle.freezed != 0) continue;
        RecordTriggerContacts(particle, radius, limit);
        PushOut(particle, radius, limit);
    }
}

#include "native/ShapeSpace.h"

#include "native/ShapeSpaceMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ShapeSpaceMath;

namespace {

// Squared distance (world units²) below which a point counts as on or inside a shape.
constexpr float ContactEpsilon = 1e-5f;
// Starting best squared distance of the nearest-shape search.
constexpr float FarSquared = 1e8f;

// The nearest solid within 2R only moves the particle when it is nearer than R (or contains it, or lies
// within the contact epsilon of it), and such a shape's box overlaps pos ± R; any farther winner leaves
// the particle as it is. So searching from pos within R gives the same result as within 2R, with fewer
// shapes tested. That needs R² above the epsilon: for a tinier R the full reach is searched.
float PushReach(float radius) { return radius * radius > ContactEpsilon ? radius : 2.0f * radius; }

// Reaches for filing: a negative or NaN radius reaches nothing.
float FilingReach(float reach) { return reach > 0.0f ? reach : 0.0f; }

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

ShapeSpace::Nearest ShapeSpace::NearestSolid(int32_t cell, FluidVec2 p, float reach, float matters) const {
    Nearest nearest;
    float bestSq = FarSquared;
    _solid.VisitAround(cell, p, reach, [&](const ShapeSpaceShape& shape) {
        if (shape.CertainlyBeyond(p, matters)) return;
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

void ShapeSpace::RecordTriggerContacts(FluidParticle& particle, int32_t cell, float radius, Contacts& found) const {
    const FluidVec2 p = particle.pos;
    // Only shapes within R can record the particle, and their boxes overlap p ± R, so the narrower box
    // finds the same contacts as one of 2R while testing fewer shapes.
    _trigger.VisitAround(cell, p, radius, [&](const ShapeSpaceShape& shape) {
        if (shape.Kind() == ShapeSpaceShapeKind::Segment) return; // trigger segments record nothing
        if (shape.CertainlyBeyond(p, radius)) return;
        const ShapeSpaceClosest c = shape.Closest(p);
        if (c.inside || LengthSquared(p - c.point) <= radius * radius) found.push_back({shape.Body(), &particle});
    });
}

void ShapeSpace::PushOut(FluidParticle& particle, int32_t cell, float radius, Contacts& found) const {
    // Only a shape inside which pos lies, or nearer than R (or than the contact epsilon), can end up moving
    // or recording the particle: if the nearest one is farther, nothing happens, whichever it is. So
    // shapes certainly beyond that distance are skipped.
    const float matters = std::sqrt(std::max(radius * radius, ContactEpsilon));
    const Nearest hit = NearestSolid(cell, particle.pos, PushReach(radius), matters);
    if (hit.shape == nullptr) return;
    FluidVec2 c = hit.point;
    FluidVec2 d = particle.pos - c;
    float s = LengthSquared(d);

    if (s < ContactEpsilon) {
        // Inside a solid: leave the way the particle came in, from the surface nearest to where it was.
        // From prevPos the full reach counts: any surface within 2R becomes the exit point.
        const int32_t fromCell = _solid.Cells().OccupiedCellAt(particle.prevPos);
        if (fromCell < 0) return;
        // Here any shape within reach may give the exit point, however far.
        const Nearest from =
            NearestSolid(fromCell, particle.prevPos, 2.0f * radius, std::numeric_limits<float>::infinity());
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
        found.push_back({hit.shape->Body(), &particle});
    }
}

void ShapeSpace::ResolveCollisions(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars,
                                   JobPool& jobs) {
    const float radius = pars.r;
    // Solid queries reach 2R from prevPos and PushReach from pos; trigger queries reach R.
    _solid.Update(FilingReach(2.0f * radius), FilingReach(PushReach(radius)));
    _trigger.Update(FilingReach(radius), FilingReach(radius));
    for (const std::unique_ptr<ShapeSpaceBody>& body : _bodies) body->ClearContacts();

    const ShapeSpaceIndex::Grid triggerCells = _trigger.Cells();
    const ShapeSpaceIndex::Grid solidCells = _solid.Cells();
    // Over empty cells a particle costs two table lookups: ranges are worth a thread from some thousands.
    constexpr int32_t grain = 2048;
    const int32_t parts = jobs.PartsFor(count, grain);
    auto range = [&](int32_t part) {
        Contacts& found = _found[part];
        found.clear();
        const int32_t begin = static_cast<int32_t>(static_cast<int64_t>(count) * part / parts);
        const int32_t end = static_cast<int32_t>(static_cast<int64_t>(count) * (part + 1) / parts);
        for (int32_t i = begin; i < end; ++i) {
            FluidParticle& particle = particles[i];
            if (particle.freezed != 0) continue;
            // Most particles are over cells that list no shape: two table lookups and they are done.
            const int32_t triggerCell = triggerCells.NearCellAt(particle.pos);
            if (triggerCell >= 0) RecordTriggerContacts(particle, triggerCell, radius, found);
            const int32_t solidCell = solidCells.NearCellAt(particle.pos);
            if (solidCell >= 0) PushOut(particle, solidCell, radius, found);
        }
    };
    jobs.Run(parts, range);
    const size_t limit = static_cast<size_t>(std::max(pars.capacity, 0));
    for (int32_t part = 0; part < parts; ++part)
        for (const Contact& contact : _found[part]) contact.body->RecordContact(contact.particle, limit);
}

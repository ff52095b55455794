#include "native/FluidSolver.h"

#include "native/Simd4.h"

#include <cmath>

namespace FluidSolver {

void ParkFrozen(FluidParticle* particles, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& p = particles[i];
        if (p.freezed <= 0) continue;
        const float parked = static_cast<float>(100000 + 1000 * i);
        p.pos = FluidVec2{parked, parked};
        p.prevPos = p.pos;
        p.velocity = FluidVec2{0, 0};
        p.force = FluidVec2{0, 0};
    }
}

void Accelerate(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars, float dt) {
    const FluidVec2 g = pars.gravity;
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& p = particles[i];
        p.velocity.x += (g.x + p.force.x) * dt;
        p.velocity.y += (g.y + p.force.y) * dt;
        p.force = FluidVec2{0, 0};
    }
    const float limit = pars.velocityLimit;
    for (int32_t i = 0; i < count; ++i) {
        FluidVec2& v = particles[i].velocity;
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        if (speed > limit) {
            const float scale = limit / speed;
            v.x *= scale;
            v.y *= scale;
        }
    }
}

void Predict(FluidParticle* particles, int32_t count, float dt) {
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& p = particles[i];
        p.prevPos = p.pos;
        p.pos.x += p.velocity.x * dt;
        p.pos.y += p.velocity.y * dt;
    }
}

void ApplySprings(FluidParticle* particles, const FluidSpring* springs, int32_t springsCount,
                  const FluidSimulationPars& pars, float dt) {
    // 2^-23 keeps a zero-length spring from dividing by zero.
    constexpr float lengthEpsilon = 1.1920929e-07f;
    const float stiffness = 0.5f * dt * dt * pars.springK;
    for (int32_t n = 0; n < springsCount; ++n) {
        const FluidSpring& spring = springs[n];
        FluidVec2& p1 = particles[spring.i1].pos;
        FluidVec2& p2 = particles[spring.i2].pos;
        const float dx = p2.x - p1.x;
        const float dy = p2.y - p1.y;
        const float length = std::sqrt(dx * dx + dy * dy) + lengthEpsilon;
        const float move = (spring.restLen - length) * stiffness;
        const float mx = (dx / length) * move;
        const float my = (dy / length) * move;
        p1.x -= mx;
        p1.y -= my;
        p2.x += mx;
        p2.y += my;
    }
}

void Relax(FluidParticle* particles, int32_t count, NeighbourIndex& index, const FluidSimulationPars& pars, float dt) {
    using Simd4::Floats;
    // Per-entry distances and unit vectors of one list, worked out four at a time before the sequential
    // pass; nothing moves until that pass is over, so they are the values the entries would get one by one.
    constexpr int32_t Room = NeighbourIndex::MaxListLength + 3;
    alignas(16) float ex[Room], ey[Room], eq[Room], enx[Room], eny[Room], eQ[Room];
    const float invH = index.InvH();
    const Floats invHv = Simd4::Splat(invH);
    const float c = 0.5f * dt * dt;
    const float k = pars.k;
    const float knear = pars.knear;
    const float restDensity = pars.restDensity;
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& pi = particles[i];
        const int32_t slot = pi.index;
        uint16_t* list = index.List(slot);
        int32_t length = index.Count(slot);
        const float px = pi.pos.x;
        const float py = pi.pos.y;
        for (int32_t e = 0; e < length; ++e) {
            const FluidVec2 pj = particles[list[e]].pos;
            ex[e] = pj.x - px;
            ey[e] = pj.y - py;
        }
        for (int32_t e = length; e < length + 3; ++e) ex[e] = ey[e] = 1.0f; // keep unused lanes tame
        for (int32_t e = 0; e < length; e += 4) {
            const Floats dx = Simd4::Load(ex + e);
            const Floats dy = Simd4::Load(ey + e);
            const Floats r = Simd4::Sqrt(dx * dx + dy * dy);
            Simd4::Store(eq + e, r * invHv);
            Simd4::Store(enx + e, dx / r);
            Simd4::Store(eny + e, dy / r);
        }

        float density = 0;
        float nearDensity = 0;
        for (int32_t e = 0; e < length;) {
            fgCachedValues& cv = particles[list[e]].cachedValues;
            const float q = eq[e];
            cv.q = q;
            if (q <= 0 || q >= 1) {
                // Swap-remove: the last entry takes this place and is examined next.
                --length;
                list[e] = list[length];
                eq[e] = eq[length];
                enx[e] = enx[length];
                eny[e] = eny[length];
                continue;
            }
            const float Q = 1.0f - q;
            cv.rNx = enx[e];
            cv.rNy = eny[e];
            cv.Q = Q;
            eQ[e] = Q;
            const float Q2 = Q * Q;
            density += Q2;
            nearDensity += Q2 * Q;
            ++e;
        }
        index.Count(slot) = static_cast<uint16_t>(length);
        for (int32_t e = length; e < length + 3; ++e) eQ[e] = 0.0f;
        const Floats pressure = Simd4::Splat(k * (density - restDensity));
        const Floats nearPressure = Simd4::Splat(knear * nearDensity);
        const Floats cv = Simd4::Splat(c);
        for (int32_t e = 0; e < length; e += 4) {
            const Floats Q = Simd4::Load(eQ + e);
            const Floats move = (pressure * Q + nearPressure * (Q * Q)) * cv;
            Simd4::Store(ex + e, move * Simd4::Load(enx + e));
            Simd4::Store(ey + e, move * Simd4::Load(eny + e));
        }
        float sx = 0;
        float sy = 0;
        for (int32_t e = 0; e < length; ++e) {
            if (!(eq[e] > 0 && eq[e] < 1)) continue; // a NaN distance stays listed but exerts nothing
            const float mx = ex[e];
            const float my = ey[e];
            FluidVec2& pj = particles[list[e]].pos;
            pj.x += mx;
            pj.y += my;
            sx -= mx;
            sy -= my;
        }
        pi.pos.x += sx;
        pi.pos.y += sy;
    }
}

void RebuildVelocities(FluidParticle* particles, int32_t count, float dt) {
    const float invDt = 1.0f / dt;
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& p = particles[i];
        p.velocity.x = (p.pos.x - p.prevPos.x) * invDt;
        p.velocity.y = (p.pos.y - p.prevPos.y) * invDt;
    }
}

} // namespace FluidSolver

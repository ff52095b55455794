#include "native/FluidSolver.h"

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

void ApplyViscosity(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                    const FluidSimulationPars& pars, float dt) {
    const float a = pars.viscocityA;
    const float b = pars.viscocityB;
    if (a == 0 && b == 0) return;
    const float halfDt = 0.5f * dt;
    const float maxImpulse = pars.maxDisplacement;
    for (int32_t n = 0; n < pairCount; ++n) {
        const FluidPair& pair = pairs[n];
        FluidVec2& v1 = particles[pair.i1].velocity;
        FluidVec2& v2 = particles[pair.i2].velocity;
        const float rNx = pair.cachedValues.rNx;
        const float rNy = pair.cachedValues.rNy;
        const float u = rNx * (v1.x - v2.x) + rNy * (v1.y - v2.y);
        if (!(u > 0)) continue;
        const float impulse = halfDt * (1.0f - pair.cachedValues.q) * (a * u + b * (u * u));
        if (!(impulse <= maxImpulse)) continue;
        const float ix = impulse * rNx;
        const float iy = impulse * rNy;
        v1.x -= ix;
        v1.y -= iy;
        v2.x += ix;
        v2.y += iy;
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
    const float invH = index.InvH();
    const float c = 0.5f * dt * dt;
    const float k = pars.k;
    const float knear = pars.knear;
    const float restDensity = pars.restDensity;
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& pi = particles[i];
        const int32_t slot = pi.index;
        uint16_t* list = index.List(slot);
        uint16_t& length = index.Count(slot);
        float density = 0;
        float nearDensity = 0;
        for (uint32_t e = 0; e < length;) {
            FluidParticle& pj = particles[list[e]];
            const float dx = pj.pos.x - pi.pos.x;
            const float dy = pj.pos.y - pi.pos.y;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float q = r * invH;
            pj.cachedValues.q = q;
            if (q <= 0 || q >= 1) {
                list[e] = list[--length];
                continue;
            }
            const float Q = 1.0f - q;
            pj.cachedValues.rNx = dx / r;
            pj.cachedValues.rNy = dy / r;
            pj.cachedValues.Q = Q;
            const float Q2 = Q * Q;
            density += Q2;
            nearDensity += Q2 * Q;
            ++e;
        }
        const float pressure = k * (density - restDensity);
        const float nearPressure = knear * nearDensity;
        float sx = 0;
        float sy = 0;
        for (uint32_t e = 0; e < length; ++e) {
            FluidParticle& pj = particles[list[e]];
            const fgCachedValues& cv = pj.cachedValues;
            if (!(cv.q > 0 && cv.q < 1)) continue; // a NaN distance is kept in the list but exerts nothing
            const float Q = cv.Q;
            const float move = (pressure * Q + nearPressure * (Q * Q)) * c;
            const float mx = move * cv.rNx;
            const float my = move * cv.rNy;
            pj.pos.x += mx;
            pj.pos.y += my;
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

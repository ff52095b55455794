/*
 * Applies pairwise damping to velocities and pressure displacement to positions, strictly in
 * sequence. Each result is written back at once, so later pairs or particles read already changed
 * values and the order of pairs, particles and list entries affects the outcome. The last function
 * runs a given Viscosity object on the same records by copying velocities out and back.
 */
#include "PlainSolver.h"

#include <cmath>

void PlainViscosity(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                    const FluidSimulationPars& pars, float dt) {
    if (pars.viscocityA == 0 && pars.viscocityB == 0) return;
    for (int32_t n = 0; n < pairCount; ++n) {
        const FluidPair& pair = pairs[n];
        FluidVec2& v1 = particles[pair.i1].velocity;
        FluidVec2& v2 = particles[pair.i2].velocity;
        const float rNx = pair.cachedValues.rNx, rNy = pair.cachedValues.rNy;
        const float u = rNx * (v1.x - v2.x) + rNy * (v1.y - v2.y);
        // Only approaching pairs are damped; the negated test also skips a NaN speed.
        if (!(u > 0)) continue;
        const float impulse =
            0.5f * dt * (1.0f - pair.cachedValues.q) * (pars.viscocityA * u + pars.viscocityB * (u * u));
        // An impulse over the limit is dropped whole, not clamped, and so is NaN.
        if (!(impulse <= pars.maxDisplacement)) continue;
        v1.x -= impulse * rNx;
        v1.y -= impulse * rNy;
        v2.x += impulse * rNx;
        v2.y += impulse * rNy;
    }
}

void PlainRelax(FluidParticle* particles, int32_t count, std::vector<std::vector<uint16_t>>& lists, float invH,
                const FluidSimulationPars& pars, float dt) {
    const float c = 0.5f * dt * dt;
    for (int32_t i = 0; i < count; ++i) {
        FluidParticle& pi = particles[i];
        std::vector<uint16_t>& list = lists[pi.index];
        float density = 0, nearDensity = 0;
        for (size_t e = 0; e < list.size();) {
            FluidParticle& pj = particles[list[e]];
            const float dx = pj.pos.x - pi.pos.x, dy = pj.pos.y - pi.pos.y;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float q = r * invH;
            pj.cachedValues.q = q;
            // Removal moves the last entry here, so e stays put to test it next. Coincident
            // particles (q = 0) leave too, which keeps r nonzero below; NaN fails both tests and
            // stays listed.
            if (q <= 0 || q >= 1) {
                list[e] = list.back();
                list.pop_back();
                continue;
            }
            pj.cachedValues.rNx = dx / r;
            pj.cachedValues.rNy = dy / r;
            pj.cachedValues.Q = 1.0f - q;
            const float Q = 1.0f - q;
            density += Q * Q;
            nearDensity += Q * Q * Q;
            ++e;
        }
        const float pressure = pars.k * (density - pars.restDensity);
        const float nearPressure = pars.knear * nearDensity;
        // The particle's own recoil is summed and applied after the loop.
        float sx = 0, sy = 0;
        for (uint16_t j : list) {
            FluidParticle& pj = particles[j];
            const fgCachedValues cv = pj.cachedValues;
            // Skips neighbours kept with a NaN q.
            if (!(cv.q > 0 && cv.q < 1)) continue;
            const float move = (pressure * cv.Q + nearPressure * (cv.Q * cv.Q)) * c;
            pj.pos.x += move * cv.rNx;
            pj.pos.y += move * cv.rNy;
            sx -= move * cv.rNx;
            sy -= move * cv.rNy;
        }
        pi.pos.x += sx;
        pi.pos.y += sy;
    }
}

void ViscosityBySlot(Viscosity& viscosity, FluidParticle* particles, int32_t count, const FluidPair* pairs,
                     int32_t pairCount, const FluidSimulationPars& pars, float dt) {
    std::vector<FluidVec2> velocities;
    for (int32_t i = 0; i < count; ++i) velocities.push_back(particles[i].velocity);
    std::vector<uint32_t> numbers;
    // Packs i1 low and i2 high: 1 and 2 give 0x00020001. The cast keeps the shift unsigned.
    for (int32_t n = 0; n < pairCount; ++n) numbers.push_back(pairs[n].i1 | static_cast<uint32_t>(pairs[n].i2) << 16);
    viscosity.Apply(velocities.data(), numbers.data(), pairs, pairCount, pars, dt);
    for (int32_t i = 0; i < count; ++i) particles[i].velocity = velocities[static_cast<size_t>(i)];
}

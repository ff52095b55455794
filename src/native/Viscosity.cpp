#include "native/Viscosity.h"

#include <algorithm>
#include <cstring>

namespace {

// a when take, else b, without a branch.
inline float Select(bool take, float a, float b) {
    uint32_t ua, ub;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    const uint32_t mask = 0u - static_cast<uint32_t>(take);
    const uint32_t r = (ua & mask) | (ub & ~mask);
    float out;
    std::memcpy(&out, &r, sizeof out);
    return out;
}

struct Coefficients {
    float a, b, halfDt, maxImpulse;
};

// One run's first particle, whose velocity stays in registers while its pairs are worked through.
struct RunCursor {
    const FluidPair* pair;
    const FluidPair* end;
    FluidVec2 v1;
};

int32_t RunLength(const FluidPair* pairs, int32_t from, int32_t count) {
    int32_t to = from + 1;
    while (to < count && pairs[to].i1 == pairs[from].i1) ++to;
    return to - from;
}

// Applies the run's next pair. A pair of a particle with itself has no relative speed and gets nothing.
// About half the pairs approach, so the choice is made by selecting values, not by a branch that would be
// mispredicted that often; the zeros are chosen so an update that does not apply leaves every bit as it
// was (x - (+0) and x + (-0) are x, for x = -0 too).
inline void Step(FluidParticle* particles, RunCursor& run, const Coefficients& c) {
    const FluidPair& pair = *run.pair++;
    if (pair.i2 == pair.i1) return;
    FluidVec2& v2 = particles[pair.i2].velocity;
    const float rNx = pair.cachedValues.rNx;
    const float rNy = pair.cachedValues.rNy;
    const float u = rNx * (run.v1.x - v2.x) + rNy * (run.v1.y - v2.y);
    const float impulse = c.halfDt * (1.0f - pair.cachedValues.q) * (c.a * u + c.b * (u * u));
    const bool applies = (u > 0) & (impulse <= c.maxImpulse);
    const float ix = impulse * rNx;
    const float iy = impulse * rNy;
    run.v1.x -= Select(applies, ix, 0.0f);
    run.v1.y -= Select(applies, iy, 0.0f);
    v2.x += Select(applies, ix, -0.0f);
    v2.y += Select(applies, iy, -0.0f);
}

RunCursor Begin(FluidParticle* particles, const FluidPair* run, int32_t length) {
    return RunCursor{run, run + length, particles[run->i1].velocity};
}

void Finish(FluidParticle* particles, RunCursor& run, const Coefficients& c) {
    while (run.pair != run.end) Step(particles, run, c);
}

} // namespace

void Viscosity::Reserve(int32_t capacity) {
    _marks.assign(static_cast<size_t>(std::max(capacity, 1)), 0);
    _generation = 0;
}

bool Viscosity::Independent(const FluidPair* runA, int32_t lengthA, const FluidPair* runB, int32_t lengthB) {
    const uint32_t mark = ++_generation;
    _marks[runA->i1] = mark;
    for (int32_t k = 0; k < lengthA; ++k) _marks[runA[k].i2] = mark;
    if (_marks[runB->i1] == mark) return false;
    for (int32_t k = 0; k < lengthB; ++k)
        if (_marks[runB[k].i2] == mark) return false;
    return true;
}

void Viscosity::Apply(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                      const FluidSimulationPars& pars, float dt) {
    const Coefficients c{pars.viscocityA, pars.viscocityB, 0.5f * dt, pars.maxDisplacement};
    if (c.a == 0 && c.b == 0) return;
    if (_generation > 0x7fffffffu) { // before the marks could wrap and match a stale run
        std::fill(_marks.begin(), _marks.end(), 0u);
        _generation = 0;
    }
    for (int32_t i = 0; i < pairCount;) {
        const int32_t lengthA = RunLength(pairs, i, pairCount);
        RunCursor a = Begin(particles, pairs + i, lengthA);
        const int32_t j = i + lengthA;
        const int32_t lengthB = j < pairCount ? RunLength(pairs, j, pairCount) : 0;
        if (lengthB > 0 && Independent(pairs + i, lengthA, pairs + j, lengthB)) {
            RunCursor b = Begin(particles, pairs + j, lengthB);
            while (a.pair != a.end && b.pair != b.end) {
                Step(particles, a, c);
                Step(particles, b, c);
            }
            Finish(particles, a, c);
            Finish(particles, b, c);
            particles[pairs[i].i1].velocity = a.v1;
            particles[pairs[j].i1].velocity = b.v1;
            i = j + lengthB;
        } else {
            Finish(particles, a, c);
            particles[pairs[i].i1].velocity = a.v1;
            i = j;
        }
    }
}

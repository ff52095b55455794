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

inline uint32_t First(uint32_t numbers) { return numbers & 0xffffu; }
inline uint32_t Second(uint32_t numbers) { return numbers >> 16; }

// One run's first particle, whose velocity stays in registers while its pairs are worked through.
struct RunCursor {
    const FluidPair* pair;
    const uint32_t* numbers;
    const uint32_t* end;
    FluidVec2 v1;
};

int32_t RunLength(const uint32_t* numbers, int32_t from, int32_t count) {
    int32_t to = from + 1;
    while (to < count && First(numbers[to]) == First(numbers[from])) ++to;
    return to - from;
}

// Applies the run's next pair. A pair of a particle with itself has no relative speed and gets nothing.
// About half the pairs approach, so the choice is made by selecting values, not by a branch that would be
// mispredicted that often; the zeros are chosen so an update that does not apply leaves every bit as it
// was (x - (+0) and x + (-0) are x, for x = -0 too).
inline void Step(FluidVec2* velocities, RunCursor& run, const Coefficients& c) {
    const FluidPair& pair = *run.pair++;
    const uint32_t numbers = *run.numbers++;
    if (Second(numbers) == First(numbers)) return;
    FluidVec2& v2 = velocities[Second(numbers)];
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

RunCursor Begin(FluidVec2* velocities, const FluidPair* pairs, const uint32_t* numbers, int32_t length) {
    return RunCursor{pairs, numbers, numbers + length, velocities[First(*numbers)]};
}

void Finish(FluidVec2* velocities, RunCursor& run, const Coefficients& c) {
    while (run.numbers != run.end) Step(velocities, run, c);
}

} // namespace

void Viscosity::Reserve(int32_t capacity) {
    _marks.assign(static_cast<size_t>(std::max(capacity, 1)), 0);
    _generation = 0;
}

bool Viscosity::Independent(const uint32_t* runA, int32_t lengthA, const uint32_t* runB, int32_t lengthB) {
    const uint32_t mark = ++_generation;
    _marks[First(*runA)] = mark;
    for (int32_t k = 0; k < lengthA; ++k) _marks[Second(runA[k])] = mark;
    if (_marks[First(*runB)] == mark) return false;
    for (int32_t k = 0; k < lengthB; ++k)
        if (_marks[Second(runB[k])] == mark) return false;
    return true;
}

void Viscosity::Apply(FluidVec2* velocities, const uint32_t* numbers, const FluidPair* pairs, int32_t pairCount,
                      const FluidSimulationPars& pars, float dt) {
    const Coefficients c{pars.viscocityA, pars.viscocityB, 0.5f * dt, pars.maxDisplacement};
    if (c.a == 0 && c.b == 0) return;
    if (_generation > 0x7fffffffu) { // before the marks could wrap and match a stale run
        std::fill(_marks.begin(), _marks.end(), 0u);
        _generation = 0;
    }
    for (int32_t i = 0; i < pairCount;) {
        const int32_t lengthA = RunLength(numbers, i, pairCount);
        RunCursor a = Begin(velocities, pairs + i, numbers + i, lengthA);
        const int32_t j = i + lengthA;
        const int32_t lengthB = j < pairCount ? RunLength(numbers, j, pairCount) : 0;
        if (lengthB > 0 && Independent(numbers + i, lengthA, numbers + j, lengthB)) {
            RunCursor b = Begin(velocities, pairs + j, numbers + j, lengthB);
            while (a.numbers != a.end && b.numbers != b.end) {
                Step(velocities, a, c);
                Step(velocities, b, c);
            }
            Finish(velocities, a, c);
            Finish(velocities, b, c);
            velocities[First(numbers[i])] = a.v1;
            velocities[First(numbers[j])] = b.v1;
            i = j + lengthB;
        } else {
            Finish(velocities, a, c);
            velocities[First(numbers[i])] = a.v1;
            i = j;
        }
    }
}

#include "native/Viscosity.h"

#include "native/Simd4.h"

#include <algorithm>

namespace {

using Simd4::Floats;
using Simd4::Ints;

struct Coefficients {
    float a, b, halfDt;
    Floats maxImpulse;
};

inline uint32_t First(uint32_t numbers) { return numbers & 0xffffu; }
inline uint32_t Second(uint32_t numbers) { return numbers >> 16; }

// One run's first particle, whose velocity stays in registers while its pairs are worked through.
struct RunCursor {
    const FluidPair* pair;
    const uint32_t* numbers;
    const uint32_t* end;
    Floats v1; // x and y in lanes 0 and 1
};

int32_t RunLength(const uint32_t* numbers, int32_t from, int32_t count) {
    int32_t to = from + 1;
    while (to < count && First(numbers[to]) == First(numbers[from])) ++to;
    return to - from;
}

// Applies the run's next pair. A pair of a particle with itself has no relative speed and gets nothing.
// About half the pairs approach, so the choice is made by masking values, not by a branch that would be
// mispredicted that often; the zeros are chosen so an update that does not apply leaves every bit as it
// was (x - (+0) and x + (-0) are x, for x = -0 too). x and y share lanes, so the mask comes from vector
// compares and the chain from one pair to the next through v1 stays short.
inline void Step(FluidVec2* velocities, RunCursor& run, const Coefficients& c) {
    const FluidPair& pair = *run.pair++;
    const uint32_t numbers = *run.numbers++;
    if (Second(numbers) == First(numbers)) return;
    FluidVec2& v2 = velocities[Second(numbers)];
    const Floats rN = Simd4::LoadPair(&pair.cachedValues.rNx);
    const Floats v2v = Simd4::LoadPair(&v2);
    const Floats along = rN * (run.v1 - v2v);
    const float u = along[0] + along[1];
    const float impulse = c.halfDt * (1.0f - pair.cachedValues.q) * (c.a * u + c.b * (u * u));
    const Ints applies = (Simd4::Splat(u) > Simd4::Splat(0.0f)) & (Simd4::Splat(impulse) <= c.maxImpulse);
    const Floats push = Simd4::Splat(impulse) * rN;
    run.v1 -= Simd4::Select(applies, push, Simd4::Splat(0.0f));
    Simd4::StorePair(&v2, v2v + Simd4::Select(applies, push, Simd4::Splat(-0.0f)));
}

RunCursor Begin(FluidVec2* velocities, const FluidPair* pairs, const uint32_t* numbers, int32_t length) {
    return RunCursor{pairs, numbers, numbers + length, Simd4::LoadPair(&velocities[First(*numbers)])};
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
    const Coefficients c{pars.viscocityA, pars.viscocityB, 0.5f * dt, Simd4::Splat(pars.maxDisplacement)};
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
            Simd4::StorePair(&velocities[First(numbers[i])], a.v1);
            Simd4::StorePair(&velocities[First(numbers[j])], b.v1);
            i = j + lengthB;
        } else {
            Finish(velocities, a, c);
            Simd4::StorePair(&velocities[First(numbers[i])], a.v1);
            i = j;
        }
    }
}

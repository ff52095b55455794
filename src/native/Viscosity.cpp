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

// One run alone, or two runs that share no particle side by side (the order between them cannot matter).
void ApplyRuns(FluidVec2* velocities, const FluidPair* pairs, const uint32_t* numbers, int32_t i, int32_t lengthA,
               int32_t j, int32_t lengthB, const Coefficients& c) {
    RunCursor a = Begin(velocities, pairs + i, numbers + i, lengthA);
    if (lengthB > 0) {
        RunCursor b = Begin(velocities, pairs + j, numbers + j, lengthB);
        while (a.numbers != a.end && b.numbers != b.end) {
            Step(velocities, a, c);
            Step(velocities, b, c);
        }
        Finish(velocities, b, c);
        Simd4::StorePair(&velocities[First(numbers[j])], b.v1);
    }
    Finish(velocities, a, c);
    Simd4::StorePair(&velocities[First(numbers[i])], a.v1);
}

} // namespace

void Viscosity::Reserve(int32_t capacity) {
    for (Marks& marks : _marks) {
        marks.marks.assign(static_cast<size_t>(std::max(capacity, 1)), 0);
        marks.generation = 0;
    }
    _wave.Reserve(capacity);
}

bool Viscosity::Marks::Independent(const uint32_t* runA, int32_t lengthA, const uint32_t* runB, int32_t lengthB) {
    if (generation > 0x7fffffffu) { // before the marks could wrap and match a stale run
        std::fill(marks.begin(), marks.end(), 0u);
        generation = 0;
    }
    const uint32_t mark = ++generation;
    marks[First(*runA)] = mark;
    for (int32_t k = 0; k < lengthA; ++k) marks[Second(runA[k])] = mark;
    if (marks[First(*runB)] == mark) return false;
    for (int32_t k = 0; k < lengthB; ++k)
        if (marks[Second(runB[k])] == mark) return false;
    return true;
}

void Viscosity::Apply(FluidVec2* velocities, const uint32_t* numbers, const FluidPair* pairs, int32_t pairCount,
                      const FluidSimulationPars& pars, float dt) {
    const Coefficients c{pars.viscocityA, pars.viscocityB, 0.5f * dt, Simd4::Splat(pars.maxDisplacement)};
    if (c.a == 0 && c.b == 0) return;
    Marks& marks = _marks[0];
    for (int32_t i = 0; i < pairCount;) {
        const int32_t lengthA = RunLength(numbers, i, pairCount);
        const int32_t j = i + lengthA;
        int32_t lengthB = j < pairCount ? RunLength(numbers, j, pairCount) : 0;
        if (lengthB > 0 && !marks.Independent(numbers + i, lengthA, numbers + j, lengthB)) lengthB = 0;
        ApplyRuns(velocities, pairs, numbers, i, lengthA, j, lengthB, c);
        i = j + lengthB;
    }
}

void Viscosity::ApplyByRegions(FluidVec2* velocities, const uint32_t* numbers, const FluidPair* pairs,
                               int32_t pairCount, const FluidSimulationPars& pars, float dt,
                               const StripRegions& regions, JobPool& jobs) {
    const Coefficients c{pars.viscocityA, pars.viscocityB, 0.5f * dt, Simd4::Splat(pars.maxDisplacement)};
    if (c.a == 0 && c.b == 0) return;
    if (regions.count < 2) {
        Apply(velocities, numbers, pairs, pairCount, pars, dt);
        return;
    }
    // A run's first particle decides its region: its second particles lie in the strips beside it.
    _wave.Clear(regions);
    for (int32_t i = 0; i < pairCount; i += RunLength(numbers, i, pairCount)) {
        const uint32_t first = First(numbers[i]);
        const int32_t region = regions.RegionOf(first);
        _wave.Add(region, static_cast<uint32_t>(i), regions.EdgesOf(region, first));
    }
    _wave.Run(jobs, [&](int32_t region, const uint32_t* items, int32_t n, int32_t k) {
        const int32_t i = static_cast<int32_t>(Wavefront::Position(items[k]));
        const int32_t lengthA = RunLength(numbers, i, pairCount);
        // The run after it goes along only when it lies on no seam: it then needs no waiting for, and the
        // regions across this one's seams are only told of both once both are done.
        int32_t j = 0, lengthB = 0;
        if (k + 1 < n && Wavefront::Edges(items[k + 1]) == 0) {
            j = static_cast<int32_t>(Wavefront::Position(items[k + 1]));
            lengthB = RunLength(numbers, j, pairCount);
            if (!_marks[static_cast<size_t>(region)].Independent(numbers + i, lengthA, numbers + j, lengthB)) lengthB = 0;
        }
        ApplyRuns(velocities, pairs, numbers, i, lengthA, j, lengthB, c);
        return lengthB > 0 ? 2 : 1;
    });
}

#include "native/Viscosity.h"

#include "native/Simd4.h"

#include <algorithm>

namespace {

using Simd4::Floats;
using Simd4::Ints;

// Each splatted to all lanes.
struct Coefficients {
    Floats a, b, halfDt, maxImpulse, zero, negativeZero;
};

// One run's first particle, whose velocity (lanes 0 and 1) stays in registers while its pairs are worked
// through.
struct RunCursor {
    const FluidPair* pair;
    const FluidPair* end;
    Floats v1;
};

int32_t RunLength(const FluidPair* pairs, int32_t from, int32_t count) {
    int32_t to = from + 1;
    while (to < count && pairs[to].i1 == pairs[from].i1) ++to;
    return to - from;
}

// Applies the run's next pair, x and y side by side. A pair of a particle with itself has no relative
// speed and gets nothing. About half the pairs approach, so the choice is made by selecting values, not
// by a branch that would be mispredicted that often; the zeros are chosen so an update that does not
// apply leaves every bit as it was (x - (+0) and x + (-0) are x, for x = -0 too).
inline void Step(FluidParticle* particles, RunCursor& run, const Coefficients& c) {
    const FluidPair& pair = *run.pair++;
    if (pair.i2 == pair.i1) return;
    FluidVec2& v2 = particles[pair.i2].velocity;
    const Floats rN = Simd4::LoadPair(&pair.cachedValues.rNx);
    const Floats v2v = Simd4::LoadPair(&v2);
    const Floats along = rN * (run.v1 - v2v);
    const Floats u = along + Simd4::SwapPairLanes(along); // rN . (v1 - v2) in lanes 0 and 1
    const Floats impulse = c.halfDt * Simd4::Splat(1.0f - pair.cachedValues.q) * (c.a * u + c.b * (u * u));
    const Ints applies = (u > c.zero) & (impulse <= c.maxImpulse);
    const Floats i = impulse * rN;
    const Floats taken = reinterpret_cast<Floats>(reinterpret_cast<Ints>(i) & applies); // else +0
    run.v1 -= taken;
    Simd4::StorePair(&v2, v2v + Simd4::Select(applies, taken, c.negativeZero));
}

RunCursor Begin(FluidParticle* particles, const FluidPair* run, int32_t length) {
    return RunCursor{run, run + length, Simd4::LoadPair(&particles[run->i1].velocity)};
}

} // namespace

void Viscosity::Reserve(int32_t capacity) {
    _marks.assign(static_cast<size_t>(std::max(capacity, 1)), 0);
    _generation = 0;
}

bool Viscosity::Touches(const FluidPair* run, int32_t length, uint32_t mark) const {
    if (_marks[run->i1] == mark) return true;
    for (int32_t k = 0; k < length; ++k)
        if (_marks[run[k].i2] == mark) return true;
    return false;
}

void Viscosity::Mark(const FluidPair* run, int32_t length, uint32_t mark) {
    _marks[run->i1] = mark;
    for (int32_t k = 0; k < length; ++k) _marks[run[k].i2] = mark;
}

void Viscosity::Apply(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                      const FluidSimulationPars& pars, float dt) {
    if (pars.viscocityA == 0 && pars.viscocityB == 0) return;
    const Coefficients c{Simd4::Splat(pars.viscocityA), Simd4::Splat(pars.viscocityB), Simd4::Splat(0.5f * dt),
                         Simd4::Splat(pars.maxDisplacement), Simd4::Splat(0.0f), Simd4::Splat(-0.0f)};
    if (_generation > 0x7fffffffu) { // before the marks could wrap and match a stale run
        std::fill(_marks.begin(), _marks.end(), 0u);
        _generation = 0;
    }
    for (int32_t i = 0; i < pairCount;) {
        // Up to four consecutive runs that share no particle: they commute, so they are worked through
        // side by side, each a chain of dependent updates hiding the others' latency.
        RunCursor runs[RunsInFlight];
        int32_t taken = 0;
        const uint32_t mark = ++_generation;
        while (taken < RunsInFlight && i < pairCount) {
            const int32_t length = RunLength(pairs, i, pairCount);
            if (taken > 0 && Touches(pairs + i, length, mark)) break;
            if (taken + 1 < RunsInFlight) Mark(pairs + i, length, mark);
            runs[taken++] = Begin(particles, pairs + i, length);
            i += length;
        }
        for (int32_t k = taken; k < RunsInFlight; ++k) runs[k] = RunCursor{pairs, pairs, Floats{}};
        while (runs[0].pair != runs[0].end || runs[1].pair != runs[1].end || runs[2].pair != runs[2].end ||
               runs[3].pair != runs[3].end) {
            for (int32_t k = 0; k < RunsInFlight; ++k)
                if (runs[k].pair != runs[k].end) Step(particles, runs[k], c);
        }
        for (int32_t k = 0; k < taken; ++k) Simd4::StorePair(&particles[runs[k].end[-1].i1].velocity, runs[k].v1);
    }
}

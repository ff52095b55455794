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

// One run of a group: its first particle's velocity (lanes 0 and 1) stays in registers while its pairs are
// worked through; the partners' velocities sit in the group's scratch.
struct RunCursor {
    const FluidPair* pair;
    const FluidPair* end;
    Floats* v2;
    Floats v1;
};

int32_t RunLength(const FluidPair* pairs, int32_t from, int32_t count) {
    int32_t to = from + 1;
    while (to < count && pairs[to].i1 == pairs[from].i1) ++to;
    return to - from;
}

// Applies one pair, x and y side by side. About half the pairs approach, so the choice is made by selecting
// values, not by a branch that would be mispredicted that often; the zeros are chosen so an update that
// does not apply leaves every bit as it was (x - (+0) and x + (-0) are x, for x = -0 too).
inline void Impulse(const FluidPair& pair, Floats& v1, Floats& v2, const Coefficients& c) {
    const Floats rN = Simd4::LoadPair(&pair.cachedValues.rNx);
    const Floats along = rN * (v1 - v2);
    const Floats u = along + Simd4::SwapPairLanes(along); // rN . (v1 - v2) in lanes 0 and 1
    const Floats impulse = c.halfDt * Simd4::Splat(1.0f - pair.cachedValues.q) * (c.a * u + c.b * (u * u));
    const Ints applies = (u > c.zero) & (impulse <= c.maxImpulse);
    const Floats i = impulse * rN;
    const Floats taken = reinterpret_cast<Floats>(reinterpret_cast<Ints>(i) & applies); // else +0
    v1 -= taken;
    v2 += Simd4::Select(applies, taken, c.negativeZero);
}

inline void Step(RunCursor& run, const Coefficients& c) { Impulse(*run.pair++, run.v1, *run.v2++, c); }

// A run worked through in the particle records: right for any run, even one that repeats a partner or
// pairs a particle with itself (no relative speed: it gets nothing).
void ApplyInPlace(FluidParticle* particles, const FluidPair* run, int32_t length, const Coefficients& c) {
    Floats v1 = Simd4::LoadPair(&particles[run->i1].velocity);
    for (int32_t k = 0; k < length; ++k) {
        if (run[k].i2 == run[k].i1) continue;
        FluidVec2& velocity = particles[run[k].i2].velocity;
        Floats v2 = Simd4::LoadPair(&velocity);
        Impulse(run[k], v1, v2, c);
        Simd4::StorePair(&velocity, v2);
    }
    Simd4::StorePair(&particles[run->i1].velocity, v1);
}

} // namespace

void Viscosity::Reserve(int32_t capacity) {
    _marks.assign(static_cast<size_t>(std::max(capacity, 1)), 0);
    _partners.assign(static_cast<size_t>(std::max(capacity, 1)), Floats{});
    _generation = 0;
}

bool Viscosity::Claim(const FluidPair* run, int32_t length, uint32_t mark) {
    if (_marks[run->i1] == mark) return false;
    _marks[run->i1] = mark;
    for (int32_t k = 0; k < length; ++k) {
        if (_marks[run[k].i2] == mark) return false;
        _marks[run[k].i2] = mark;
    }
    return true;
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
    Floats* partners = _partners.data();
    for (int32_t i = 0; i < pairCount;) {
        // A group: up to RunsInFlight consecutive runs among which no particle appears twice. They commute,
        // so they are worked through side by side, each a chain of dependent updates hiding the others'
        // latency. All velocities are read before and written after the group, so no read waits on a
        // write of the group's own chains.
        RunCursor runs[RunsInFlight];
        int32_t taken = 0;
        const int32_t first = i;
        const uint32_t mark = ++_generation;
        Floats* v2 = partners;
        while (taken < RunsInFlight && i < pairCount) {
            const int32_t length = RunLength(pairs, i, pairCount);
            if (!Claim(pairs + i, length, mark)) {
                if (taken == 0) { // a particle twice within the run itself
                    ApplyInPlace(particles, pairs + i, length, c);
                    i += length;
                }
                break;
            }
            runs[taken++] = RunCursor{pairs + i, pairs + i + length, v2, Simd4::LoadPair(&particles[pairs[i].i1].velocity)};
            for (int32_t k = 0; k < length; ++k) *v2++ = Simd4::LoadPair(&particles[pairs[i + k].i2].velocity);
            i += length;
        }
        if (taken == 0) continue;
        for (int32_t k = taken; k < RunsInFlight; ++k) runs[k] = RunCursor{pairs, pairs, v2, Floats{}};
        // Named copies, so the four chains live in registers.
        RunCursor r0 = runs[0], r1 = runs[1], r2 = runs[2], r3 = runs[3];
        while (r0.pair != r0.end && r1.pair != r1.end && r2.pair != r2.end && r3.pair != r3.end) {
            Step(r0, c);
            Step(r1, c);
            Step(r2, c);
            Step(r3, c);
        }
        while (r0.pair != r0.end || r1.pair != r1.end || r2.pair != r2.end || r3.pair != r3.end) {
            if (r0.pair != r0.end) Step(r0, c);
            if (r1.pair != r1.end) Step(r1, c);
            if (r2.pair != r2.end) Step(r2, c);
            if (r3.pair != r3.end) Step(r3, c);
        }
        const RunCursor done[RunsInFlight] = {r0, r1, r2, r3};
        for (int32_t k = 0; k < taken; ++k)
            Simd4::StorePair(&particles[done[k].end[-1].i1].velocity, done[k].v1);
        v2 = partners;
        for (int32_t p = first; p < i; ++p) Simd4::StorePair(&particles[pairs[p].i2].velocity, *v2++);
    }
}

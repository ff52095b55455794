#include "native/FluidSolver.h"

#include "native/Simd4.h"
#include "native/Wavefront.h"

#include <cmath>
#include <cstring>

namespace FluidSolver {

namespace {
// Items per range below which handing ranges to the pool costs more than it saves: the passes over single
// records are a few nanoseconds a particle, and the records they leave in other cores' caches slow the
// passes after them.
constexpr int32_t RecordGrain = 4096;
} // namespace

void ParkFrozen(FluidParticle* particles, int32_t count, JobPool& jobs) {
    jobs.For(count, RecordGrain, [particles](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            FluidParticle& p = particles[i];
            if (p.freezed <= 0) continue;
            const float parked = static_cast<float>(100000 + 1000 * i);
            p.pos = FluidVec2{parked, parked};
            p.prevPos = p.pos;
            p.velocity = FluidVec2{0, 0};
            p.force = FluidVec2{0, 0};
        }
    });
}

void Accelerate(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars, float dt, JobPool& jobs) {
    const FluidVec2 g = pars.gravity;
    const float limit = pars.velocityLimit;
    // Each particle's two steps depend on nothing but itself, so doing both per range is the same as
    // two loops over all.
    jobs.For(count, RecordGrain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            FluidParticle& p = particles[i];
            p.velocity.x += (g.x + p.force.x) * dt;
            p.velocity.y += (g.y + p.force.y) * dt;
            p.force = FluidVec2{0, 0};
        }
        for (int32_t i = begin; i < end; ++i) {
            FluidVec2& v = particles[i].velocity;
            const float speed = std::sqrt(v.x * v.x + v.y * v.y);
            if (speed > limit) {
                const float scale = limit / speed;
                v.x *= scale;
                v.y *= scale;
            }
        }
    });
}

void Predict(FluidParticle* particles, int32_t count, float dt, JobPool& jobs) {
    jobs.For(count, RecordGrain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            FluidParticle& p = particles[i];
            p.prevPos = p.pos;
            p.pos.x += p.velocity.x * dt;
            p.pos.y += p.velocity.y * dt;
        }
    });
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

namespace {

using Simd4::Floats;
using Simd4::Ints;

// Per-entry values of one list, worked out four at a time before anything moves, so they are the values
// the entries would get one by one. Room for a full list plus the padding of its last block.
struct ListScratch {
    static constexpr int32_t Room = NeighbourIndex::MaxListLength + 3;
    alignas(16) float q[Room];
    alignas(16) float nx[Room];
    alignas(16) float ny[Room];
    alignas(16) float Q[Room];
    uint32_t at[Room]; // the entries' ranks
    uint64_t gone[(Room + 63) / 64]; // entries no longer within (0, h), one bit each
};

// Lowest set bit of `bits` in [from, limit), or limit when there is none.
int32_t NextSet(const uint64_t* bits, int32_t from, int32_t limit) {
    for (int32_t w = from >> 6; (w << 6) < limit; ++w) {
        uint64_t word = bits[w];
        if ((w << 6) < from) word &= ~0ull << (from & 63);
        if (word != 0) {
            const int32_t at = (w << 6) + __builtin_ctzll(word);
            return at < limit ? at : limit;
        }
    }
    return limit;
}

// Highest clear bit of `bits` in [from, limit), or from - 1 when every one is set.
int32_t LastClear(const uint64_t* bits, int32_t from, int32_t limit) {
    for (int32_t w = (limit - 1) >> 6; w >= 0 && ((w + 1) << 6) > from; --w) {
        uint64_t word = ~bits[w];
        const int32_t high = limit - (w << 6);
        if (high < 64) word &= (1ull << high) - 1;
        if (word != 0) {
            const int32_t at = (w << 6) + 63 - __builtin_clzll(word);
            return at >= from ? at : from - 1;
        }
    }
    return from - 1;
}

// The general form of one particle's relaxation, from the scratch values: drops entries no longer within
// (0, h) by swap-removal, keeps NaN distances listed without pressure. Returns the new list length.
int32_t RelaxEntryByEntry(const RankedPoints& points, FluidVec2& pi, uint16_t* list, int32_t length, ListScratch& s,
                          const FluidSimulationPars& pars, float c) {
    float density = 0;
    float nearDensity = 0;
    for (int32_t e = 0; e < length;) {
        fgCachedValues& cv = points.cachedValues[list[e]];
        const float q = s.q[e];
        cv.q = q;
        if (q <= 0 || q >= 1) {
            // Swap-remove: the last entry takes this place and is examined next.
            --length;
            list[e] = list[length];
            s.q[e] = s.q[length];
            s.nx[e] = s.nx[length];
            s.ny[e] = s.ny[length];
            continue;
        }
        const float Q = 1.0f - q;
        cv.rNx = s.nx[e];
        cv.rNy = s.ny[e];
        cv.Q = Q;
        s.Q[e] = Q;
        const float Q2 = Q * Q;
        density += Q2;
        nearDensity += Q2 * Q;
        ++e;
    }
    const float pressure = pars.k * (density - pars.restDensity);
    const float nearPressure = pars.knear * nearDensity;
    float sx = 0;
    float sy = 0;
    for (int32_t e = 0; e < length; ++e) {
        if (!(s.q[e] > 0 && s.q[e] < 1)) continue; // a NaN distance stays listed but exerts nothing
        const float Q = s.Q[e];
        const float move = (pressure * Q + nearPressure * (Q * Q)) * c;
        const float mx = move * s.nx[e];
        const float my = move * s.ny[e];
        FluidVec2& pj = points.pos[list[e]];
        pj.x += mx;
        pj.y += my;
        sx -= mx;
        sy -= my;
    }
    pi.x += sx;
    pi.y += sy;
    return length;
}

// The values every particle's relaxation reads, gathered once per pass.
struct RelaxPass {
    NeighbourIndex& index;
    const RankedPoints& points;
    const FluidSimulationPars& pars;
    const uint16_t* rankOfSlot;
    float c;
    bool fetchAhead;
};

// The visits come in a fixed order, but every address they touch is known ahead: the lists of the
// particles a few visits on are fetched, then the neighbours named by the lists that came.
constexpr int32_t ListsAhead = 16;
constexpr int32_t NeighboursAhead = 4;

void FetchListAhead(const RelaxPass& pass, int32_t i) {
    const char* list = reinterpret_cast<const char*>(pass.index.RankList(pass.points.index[i]));
    Simd4::Prefetch(list);
    Simd4::Prefetch(list + 64); // lists of more than 32 neighbours run on
    Simd4::Prefetch(&pass.points.pos[pass.rankOfSlot[i]]);
}

void FetchNeighboursAhead(const RelaxPass& pass, int32_t i) {
    const int32_t ahead = pass.points.index[i];
    const uint16_t* list = pass.index.RankList(ahead);
    for (int32_t e = 0, length = pass.index.Count(ahead); e < length; ++e) {
        Simd4::Prefetch(&pass.points.pos[list[e]]);
        Simd4::Prefetch(&pass.points.cachedValues[list[e]]);
    }
}

// Relaxes slot i: moves it and its listed neighbours, writes their cached values, shortens its list.
// Inlined into each loop with its scratch a local of its own, so the compiler knows the particles' moves
// cannot touch the scratch (measured: a called function with the scratch passed in relaxes 25 % slower).
[[gnu::always_inline]] inline void RelaxParticle(const RelaxPass& pass, int32_t i) {
    ListScratch s; // about 5 KB of stack
    NeighbourIndex& index = pass.index;
    const RankedPoints& points = pass.points;
    const FluidSimulationPars& pars = pass.pars;
    const uint16_t* rankOfSlot = pass.rankOfSlot;
    FluidVec2* pos = points.pos;
    fgCachedValues* cached = points.cachedValues;
    const uint16_t* listOf = points.index;
    const float c = pass.c;
    const Floats invH = Simd4::Splat(index.InvH());
    const Floats zero = Simd4::Splat(0.0f), one = Simd4::Splat(1.0f);
    const Floats cv = Simd4::Splat(c);
    const uint32_t self = rankOfSlot[i];
    FluidVec2& pi = pos[self];
    const int32_t slot = listOf[i];
    uint16_t* list = index.RankList(slot);
    const int32_t length = index.Count(slot);
    uint32_t* at = s.at;
    for (int32_t e = 0; e < length; ++e) at[e] = list[e];
    for (int32_t e = length; e < length + 3; ++e) at[e] = self; // padding lanes: any valid rank
    const Floats here = Floats{pi.x, pi.y, pi.x, pi.y};

    // Distances, unit vectors and the neighbour records four entries at a time. Nothing moves until
    // the list is done, so these are the values the entries would get one by one.
    uint32_t dropped = 0;   // any entry no longer within (0, h)
    for (uint64_t& word : s.gone) word = 0;
    uint32_t unordered = 0; // any NaN distance
    int32_t firstDropped = length;
    for (int32_t e = 0; e < length; e += 4) {
        const Floats a =
            __builtin_shufflevector(Simd4::LoadPair(&pos[at[e]]), Simd4::LoadPair(&pos[at[e + 1]]), 0, 1, 4, 5) -
            here;
        const Floats b = __builtin_shufflevector(Simd4::LoadPair(&pos[at[e + 2]]), Simd4::LoadPair(&pos[at[e + 3]]),
                                                 0, 1, 4, 5) -
                         here;
        const Floats dx = Simd4::EvenLanes(a, b);
        const Floats dy = Simd4::OddLanes(a, b);
        const Floats r = Simd4::Sqrt(dx * dx + dy * dy);
        const Floats q = r * invH;
        const Floats nx = dx / r;
        const Floats ny = dy / r;
        const Floats Q = one - q;
        Simd4::Store(s.q + e, q);
        Simd4::Store(s.nx + e, nx);
        Simd4::Store(s.ny + e, ny);
        Simd4::Store(s.Q + e, Q);
        Floats records[4];
        Simd4::Transpose(nx, ny, q, Q, records); // rNx, rNy, q, Q of each entry
        const uint32_t gone = Simd4::LaneMask((q <= zero) | (q >= one));
        const uint32_t nan = Simd4::LaneMask(q != q);
        if (length - e >= 4 && gone == 0) {
            unordered |= nan;
            for (int32_t k = 0; k < 4; ++k) std::memcpy(&cached[at[e + k]], &records[k], sizeof(fgCachedValues));
            continue;
        }
        const int32_t lanes = length - e < 4 ? length - e : 4;
        const uint32_t valid = (1u << lanes) - 1;
        unordered |= nan & valid; // padding lanes do not count
        if (dropped == 0 && (gone & valid) != 0) firstDropped = e + __builtin_ctz(gone & valid);
        dropped |= gone & valid;
        s.gone[e >> 6] |= static_cast<uint64_t>(gone & valid) << (e & 63);
        // A dropped entry sets q and leaves the rest as it was. In a squeezed liquid most lists drop
        // some entries, in no pattern a branch could learn, so the old values are blended in instead.
        for (int32_t k = 0; k < lanes; ++k) {
            float* to = &cached[at[e + k]].rNx;
            const Ints keepOld = Simd4::Splat(-static_cast<int32_t>(gone >> k & 1)) & Ints{-1, -1, 0, -1};
            Simd4::Store(to, Simd4::Select(keepOld, Simd4::Load(to), records[k]));
        }
    }
    if (unordered != 0) { // NaN distances: rare enough for the entry-by-entry form
        index.Count(slot) = static_cast<uint16_t>(RelaxEntryByEntry(points, pi, list, length, s, pars, c));
        return;
    }
    int32_t kept = length;
    if (dropped != 0) {
        // Swap-removal as the entries are examined: the last entry fills a dropped place and is examined
        // next, so the survivors' final order is the order their densities are summed in.
        // Each dropped place takes the last survivor behind it; the dropped entries the last one
        // passes over would each have been moved in, examined and dropped in turn.
        for (int32_t e = NextSet(s.gone, firstDropped, kept); e < kept; e = NextSet(s.gone, e + 1, kept)) {
            const int32_t last = LastClear(s.gone, e + 1, kept);
            if (last <= e) {
                kept = e;
                break;
            }
            list[e] = list[last];
            at[e] = at[last];
            s.nx[e] = s.nx[last];
            s.ny[e] = s.ny[last];
            s.Q[e] = s.Q[last];
            kept = last;
        }
        index.Count(slot) = static_cast<uint16_t>(kept);
    }
    for (int32_t e = kept; e < kept + 3; ++e) s.Q[e] = 0.0f; // padding adds +0: no change

    // Density and near density side by side in lanes 0 and 1, summed entry by entry in list order.
    Floats densities = zero;
    for (int32_t e = 0; e < kept; e += 4) {
        const Floats Q = Simd4::Load(s.Q + e);
        const Floats Q2 = Q * Q;
        const Floats Q3 = Q2 * Q;
        const Floats pairs01 = Simd4::InterleaveLow(Q2, Q3);
        const Floats pairs23 = Simd4::InterleaveHigh(Q2, Q3);
        densities += pairs01;
        densities += Simd4::HighPair(pairs01);
        densities += pairs23;
        densities += Simd4::HighPair(pairs23);
    }

    const Floats pressure = Simd4::Splat(pars.k * (densities[0] - pars.restDensity));
    const Floats nearPressure = Simd4::Splat(pars.knear * densities[1]);
    Floats sum = zero; // lanes 0 and 1: the relaxed particle's own move, minus each neighbour's in order
    auto push = [&sum, pos](uint32_t j, Floats move) {
        Simd4::StorePair(&pos[j], Simd4::LoadPair(&pos[j]) + move);
        sum -= move;
    };
    for (int32_t e = 0; e < kept; e += 4) {
        const Floats Q = Simd4::Load(s.Q + e);
        const Floats move = (pressure * Q + nearPressure * (Q * Q)) * cv;
        const Floats mx = move * Simd4::Load(s.nx + e);
        const Floats my = move * Simd4::Load(s.ny + e);
        const Floats m01 = Simd4::InterleaveLow(mx, my);
        const Floats m23 = Simd4::InterleaveHigh(mx, my);
        const int32_t lanes = kept - e;
        push(at[e], m01);
        if (lanes > 1) push(at[e + 1], Simd4::HighPair(m01));
        if (lanes > 2) push(at[e + 2], m23);
        if (lanes > 3) push(at[e + 3], Simd4::HighPair(m23));
    }
    Simd4::StorePair(&pi, Simd4::LoadPair(&pi) + sum);
}

} // namespace

void Relax(FluidParticle* particles, int32_t count, NeighbourIndex& index, RankedParticles& ranked,
           const FluidSimulationPars& pars, float dt, const StripRegions& regions, JobPool& jobs) {
    // Neighbours may be slots of the last search beyond count; slots beyond the search have no list.
    const int32_t copied = count > index.Searched() ? count : index.Searched();
    const uint16_t* rankOfSlot = index.RankOfSlot();
    const RankedPoints points = ranked.GatherPoints(particles, copied, rankOfSlot, jobs);
    // Below some 12 000 particles the copies and lists (about 75 bytes a particle) stay in the cache and
    // fetching ahead only costs instructions (measured: 10 % slower at 4000, 10 % faster at 32 000).
    constexpr int32_t FetchAheadFrom = 12000;
    const RelaxPass pass{index, points, pars, rankOfSlot, 0.5f * dt * dt, count >= FetchAheadFrom};
    // Each particle's update reads and moves its neighbours, so the updates keep slot order wherever two
    // touch the same particle: regions of the liquid far enough apart run side by side (Wavefront). That
    // needs every slot's list to be its own (index = slot); any other numbering runs in one sequence.
    bool ownLists = regions.count > 1;
    for (int32_t i = 0; ownLists && i < count; ++i) ownLists = points.index[i] == i;
    if (!ownLists) {
        for (int32_t i = 0; i < count; ++i) {
            if (pass.fetchAhead && i + ListsAhead < count) FetchListAhead(pass, i + ListsAhead);
            if (pass.fetchAhead && i + NeighboursAhead < count) FetchNeighboursAhead(pass, i + NeighboursAhead);
            RelaxParticle(pass, i);
        }
    } else {
        Wavefront& wave = ranked.Wave();
        wave.Clear(regions);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t region = regions.RegionOf(rankOfSlot[i]);
            wave.Add(region, static_cast<uint32_t>(i), regions.EdgesOf(region, rankOfSlot[i]));
        }
        wave.Run(jobs, [&](int32_t, const uint32_t* items, int32_t n, int32_t k) {
            if (pass.fetchAhead && k + ListsAhead < n)
                FetchListAhead(pass, static_cast<int32_t>(Wavefront::Position(items[k + ListsAhead])));
            if (pass.fetchAhead && k + NeighboursAhead < n)
                FetchNeighboursAhead(pass, static_cast<int32_t>(Wavefront::Position(items[k + NeighboursAhead])));
            RelaxParticle(pass, static_cast<int32_t>(Wavefront::Position(items[k])));
            return 1;
        });
    }
    ranked.ScatterPoints(particles, copied, rankOfSlot, jobs);
}

void RebuildVelocities(FluidParticle* particles, int32_t count, float dt, JobPool& jobs) {
    const float invDt = 1.0f / dt;
    jobs.For(count, RecordGrain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            FluidParticle& p = particles[i];
            p.velocity.x = (p.pos.x - p.prevPos.x) * invDt;
            p.velocity.y = (p.pos.y - p.prevPos.y) * invDt;
        }
    });
}

} // namespace FluidSolver

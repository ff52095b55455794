#include "native/NeighbourIndex.h"

#include "native/FluidMath.h"
#include "native/Simd4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Why bands: the plain sweep tests every particle whose distance key lies within h of the current one,
// a band across the whole liquid, so its cost grows like N * sqrt(N). The key's iso-lines are nearly
// perpendicular to the (1, 1) diagonal, so that band is cut by t = x - y into strips of width 1.5 h
// (more than the sqrt(2) h that t can change over a distance h, with margin for rounding). Everything the
// plain sweep would pair with a particle lies in its own strip or the two beside it; those three strips,
// kept merged in rank order, are scanned from the particle's rank with the same key window and distance
// test. Hits therefore come out in the plain sweep's order, and the pairs, their order, the caps and the
// lists are exactly its own.

using Simd4::Floats;
using Simd4::Ints;
using Simd4::LaneMask;
using Simd4::Splat;

namespace {
// Ranges of particles below this many are filed into strips on the caller's thread: a few nanoseconds
// a particle, and each range adds a pass over the buckets.
constexpr int32_t FileGrain = 4096;
// ... and copied from or into the particle records.
constexpr int32_t RecordGrain = 4096;

// FluidMath::PairDistance lane by lane, with the same operations in the same order.
Floats PairDistances(Floats s) {
    const Ints seed = Simd4::Splat(0x5f3759df) - (reinterpret_cast<Ints>(s) >> 1);
    Floats y = reinterpret_cast<Floats>(seed);
    const Floats half = Splat(0.5f) * s;
    y = y * (Splat(1.5f) - half * y * y);
    Floats r = s * y + Splat(FluidMath::PairEpsilon);
    const Ints nan = r != r;
    if (LaneMask(nan) != 0) r = Simd4::Select(nan, Simd4::Sqrt(s), r);
    return r;
}
} // namespace

void NeighbourIndex::Init(int32_t capacity, float h) {
    _capacity = std::max(capacity, 1);
    _listCapacity = std::min(_capacity - 1, MaxListLength);
    _h = h;
    _invH = 1.0f / h;
    const size_t n = static_cast<size_t>(_capacity);
    _lists.reset(new uint16_t[n * static_cast<size_t>(_listCapacity) + 1]);
    _listStart.assign(n, 0);
    _cursor.assign(n, 0);
    _counts.assign(n, 0);
    _rankCounts.assign(n, 0);
    _numberOfRank.assign(n, 0);
    _stripStart.assign(StripBuckets, 0);
    _stripFirst.assign(StripBuckets + 1, 0);
    _rankOfSlot.resize(n);
    _slotOfRank.resize(n);
    for (size_t i = 0; i < n; ++i) _rankOfSlot[i] = _slotOfRank[i] = static_cast<uint16_t>(i);
    _searched = 0;
    // Every pair fills a place in two lists.
    _pairRanks.reset(new uint32_t[n * static_cast<size_t>(_listCapacity) / 2 + 1]);
    _entries.assign(n, SortEntry{});
    _sort.Reserve(_capacity);
    _bucketOfRank.assign(n, 0);
    _bandStart.assign(StripBuckets + 1, 0);
    _bandCursor.assign(StripBuckets, 0);
    _bandX.assign(3 * n + Block, 0.0f);
    _bandY.assign(3 * n + Block, 0.0f);
    _bandD.assign(3 * n + Block, 0.0f);
    _bandRank.assign(3 * n + Block, 0);
    _bandSlot.assign(3 * n + Block, 0);
    _hitsEnd.assign(n, 0);
    _parts.assign(static_cast<size_t>(MaxParts), Part{});
    _spill.assign(static_cast<size_t>(MaxParts) * SpillRoom, 0);
    _spillInto.assign(n, 0);
    _backCursor.assign(n, 0);
    _partBuckets.assign(2 * static_cast<size_t>(MaxParts) * StripBuckets, 0);
    _partCursors.assign(static_cast<size_t>(MaxParts) * StripBuckets, 0);
}

uint32_t NeighbourIndex::FirstAfterWidestGap(const uint32_t* counts) {
    // One turn round the ring from an occupied bucket sees every empty run whole.
    uint32_t start = 0;
    while (start < StripBuckets && counts[start] == 0) ++start;
    if (start == StripBuckets) return 0;
    uint32_t best = 0, bestEnd = start, run = 0;
    for (uint32_t k = 1; k <= StripBuckets; ++k) {
        const uint32_t b = (start + k) & (StripBuckets - 1);
        if (counts[b] == 0) {
            ++run;
            continue;
        }
        if (run > best) {
            best = run;
            bestEnd = b;
        }
        run = 0;
    }
    return bestEnd;
}

void NeighbourIndex::FileIntoStrips(int32_t count, JobPool* jobs) {
    // Double precision and a clamp keep the strip number exact and finite for any position, parked or wild.
    const double invWidth = 1.0 / (1.5 * static_cast<double>(_h));
    constexpr double limit = 1e15;
    constexpr uint32_t wrap = StripBuckets - 1;
    // Ranges of particles side by side: each counts its particles per bucket, then files them from
    // where the ranges before it end in every band, so each band still holds ascending sort positions.
    const int32_t parts = jobs != nullptr ? jobs->PartsFor(count, FileGrain) : 1;
    auto run = [jobs, parts](auto&& work) {
        if (jobs != nullptr) {
            jobs->Run(parts, work);
        } else {
            work(0);
        }
    };
    auto rangeOf = [count, parts](int32_t part) {
        return std::pair<int32_t, int32_t>{static_cast<int32_t>(static_cast<int64_t>(count) * part / parts),
                                           static_cast<int32_t>(static_cast<int64_t>(count) * (part + 1) / parts)};
    };
    uint32_t* partCounts = _partBuckets.data();
    uint32_t* partCursors = partCounts + static_cast<size_t>(MaxParts) * StripBuckets;
    run([&](int32_t part) {
        uint32_t* counts = partCounts + static_cast<size_t>(part) * StripBuckets;
        std::fill(counts, counts + StripBuckets, 0u);
        const auto [begin, end] = rangeOf(part);
        for (int32_t r = begin; r < end; ++r) {
            const SortEntry& e = _entries[static_cast<size_t>(r)];
            double strip = std::floor((static_cast<double>(e.x) - static_cast<double>(e.y)) * invWidth);
            if (!(strip >= -limit)) strip = -limit;
            if (!(strip <= limit)) strip = limit;
            const uint32_t bucket = static_cast<uint32_t>(static_cast<int64_t>(strip)) & wrap;
            _bucketOfRank[static_cast<size_t>(r)] = static_cast<uint16_t>(bucket);
            ++counts[bucket];
        }
    });
    for (uint32_t b = 0; b < StripBuckets; ++b) {
        uint32_t n = 0;
        for (int32_t part = 0; part < parts; ++part) n += partCounts[static_cast<size_t>(part) * StripBuckets + b];
        _bandCursor[b] = n;
    }
    // Buckets are numbered from the end of the widest empty run of the ring, so the liquid's strips run
    // from bucket 0 up with the gap last: regions cut from the numbering then meet the liquid's two ends
    // nowhere (StripRegions). Only the buckets' names change; every bucket keeps its particles.
    const uint32_t first = FirstAfterWidestGap(_bandCursor.data());
    _ringOpen = _bandCursor[(first + wrap) & wrap] == 0;
    // Band b holds the buckets now named b - 1, b and b + 1, counted under their old names (first on).
    uint32_t sum = 0;
    for (uint32_t b = 0; b < StripBuckets; ++b) {
        _bandStart[b] = sum;
        _bandCursor[b] = sum;
        for (int32_t part = 0; part < parts; ++part) {
            const uint32_t* counts = partCounts + static_cast<size_t>(part) * StripBuckets;
            partCursors[static_cast<size_t>(part) * StripBuckets + b] = sum;
            sum += counts[(b + first + wrap) & wrap] + counts[(b + first) & wrap] + counts[(b + first + 1) & wrap];
        }
    }
    _bandStart[StripBuckets] = sum;
    run([&](int32_t part) {
        uint32_t* cursor = partCursors + static_cast<size_t>(part) * StripBuckets;
        const auto [begin, end] = rangeOf(part);
        for (int32_t r = begin; r < end; ++r) {
            const SortEntry& e = _entries[static_cast<size_t>(r)];
            const uint32_t bucket = (_bucketOfRank[static_cast<size_t>(r)] - first) & wrap;
            _bucketOfRank[static_cast<size_t>(r)] = static_cast<uint16_t>(bucket);
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t at = cursor[(bucket + wrap + k) & wrap]++;
                _bandX[at] = e.x;
                _bandY[at] = e.y;
                _bandD[at] = e.d;
                _bandRank[at] = static_cast<uint32_t>(r);
                _bandSlot[at] = e.slot;
            }
        }
    });
}

void NeighbourIndex::NumberByStrip(int32_t count) {
    uint32_t* start = _stripStart.data();
    std::fill(_stripStart.begin(), _stripStart.end(), 0u);
    for (int32_t r = 0; r < count; ++r) ++start[_bucketOfRank[static_cast<size_t>(r)]];
    uint32_t sum = 0;
    for (uint32_t b = 0; b < StripBuckets; ++b) {
        const uint32_t n = start[b];
        start[b] = sum;
        _stripFirst[b] = sum;
        sum += n;
    }
    _stripFirst[StripBuckets] = sum;
    for (int32_t r = 0; r < count; ++r) {
        const uint16_t number = static_cast<uint16_t>(start[_bucketOfRank[static_cast<size_t>(r)]]++);
        const uint16_t slot = static_cast<uint16_t>(_entries[static_cast<size_t>(r)].slot);
        _numberOfRank[static_cast<size_t>(r)] = number;
        _slotOfRank[number] = slot;
        _rankOfSlot[slot] = number;
    }
}

StripRegions NeighbourIndex::Split(int32_t wanted) const {
    // Three strips is the narrowest region for which only its two edge strips can meet another region.
    constexpr uint32_t MinStrips = 3;
    StripRegions regions;
    const int32_t n = std::min(wanted, StripRegions::MaxRegions);
    const uint32_t total = _stripFirst[StripBuckets];
    if (n < 2 || total == 0) return regions;
    uint32_t low = 0; // first strip of the region being cut
    for (int32_t r = 0; r < n && low < StripBuckets; ++r) {
        uint32_t high = StripBuckets - 1;
        if (r + 1 < n) {
            const uint64_t target = static_cast<uint64_t>(total) * static_cast<uint64_t>(r + 1) / static_cast<uint64_t>(n);
            high = low + MinStrips - 1;
            while (high + 1 < StripBuckets && _stripFirst[high + 1] < target) ++high;
            // The last region must keep its width too.
            if (high + MinStrips >= StripBuckets) high = StripBuckets - 1;
        }
        regions.first[r] = _stripFirst[low];
        regions.lowerEdgeEnd[r] = _stripFirst[low + 2];
        regions.higherEdgeFrom[r] = _stripFirst[high - 1];
        regions.count = r + 1;
        low = high + 1;
    }
    regions.first[regions.count] = total;
    if (regions.count < 2) regions.count = 0;
    if (regions.count >= 2 && _ringOpen) { // an empty strip lies between the last region and the first
        regions.lowerEdgeEnd[0] = regions.first[0];
        regions.higherEdgeFrom[regions.count - 1] = total;
    }
    return regions;
}

namespace {

// The band arrays the sweep reads, by local pointer: the pair writes could alias the members as far as
// the compiler knows, which would reload them after every hit.
struct BandView {
    const float* x;
    const float* y;
    const float* d;
    const uint32_t* rank;
    const int32_t* slot;
    Floats h, h2;
    float invH;
};

// Calls hit(record, rankB) for every particle of the band from index j on (the first ranked after the
// particle of `entryA`) that lies closer than h, in sweep order, until one returns false. record is the
// pair record i1 | i2 << 16, rNx, rNy, q.
template <typename Hit>
inline void SweepFrom(const BandView& band, const SortEntry& entryA, uint32_t j, uint32_t end, Hit&& hit) {
    constexpr uint32_t Block = NeighbourIndex::Block;
    const Floats ax = Splat(entryA.x), ay = Splat(entryA.y), ad = Splat(entryA.d);
    const Ints idA = Simd4::Splat(entryA.slot);
    for (bool open = true; open && j < end; j += Block) {
        // Keys ascend, so the key window is a prefix of the block; lanes past the band's end are not its own.
        const uint32_t inWindow = LaneMask(Simd4::Load(&band.d[j]) - ad <= band.h);
        const uint32_t prefix = ((~inWindow & (inWindow + 1)) - 1) & ((1u << std::min(end - j, Block)) - 1);
        open = prefix == (1u << Block) - 1;
        const Floats dx = Simd4::Load(&band.x[j]) - ax;
        const Floats dy = Simd4::Load(&band.y[j]) - ay;
        const Floats s = dx * dx + dy * dy;
        uint32_t hits = LaneMask(s < band.h2) & prefix;
        if (hits == 0) continue;
        // The pair records of all four lanes at once.
        const Floats r = PairDistances(s);
        const Ints ids = idA | (Simd4::LoadInts(&band.slot[j]) << 16);
        Floats records[Block];
        Simd4::Transpose(reinterpret_cast<Floats>(ids), dx / r, dy / r, r * band.invH, records);
        for (; hits != 0; hits &= hits - 1) {
            const uint32_t lane = static_cast<uint32_t>(__builtin_ctz(hits));
            if (!hit(records[lane], band.rank[j + lane])) {
                open = false;
                break;
            }
        }
    }
}

// Ranges of particles below this many are swept on the caller's thread.
constexpr int32_t SweepGrain = 256;
// From this many particles on, the ranges of a shared search also take their own hits and fill the lists
// side by side. Below it the ordered pass on the caller's thread is faster (measured: 10 % slower frames
// at 4000 and 8000 particles, no clear change at 16 000, 10 % faster at 32 000): the passes after the
// search run on the caller's thread and would fetch every pair and list from the other cores' caches.
constexpr int32_t TakeInRangesFrom = 16000;

} // namespace

int32_t NeighbourIndex::Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs, float h,
                               JobPool* jobs) {
    _h = h;
    _invH = 1.0f / h;
    const float h2 = h * h;
    // Passes over single records, shared out when the ranges are long enough to be worth it.
    auto eachRange = [jobs, count](auto&& work) {
        if (jobs != nullptr) {
            jobs->For(count, RecordGrain, work);
        } else {
            work(0, count);
        }
    };
    eachRange([&](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            const FluidVec2 p = particles[i].pos;
            _entries[static_cast<size_t>(i)] = SortEntry{FluidMath::SortKey(p.x, p.y), p.x, p.y, i};
            _rankCounts[static_cast<size_t>(i)] = 0;
            _spillInto[static_cast<size_t>(i)] = 0;
        }
    });
    // Slots the last search saw and this one does not get their own number back and no list.
    for (int32_t i = count; i < _searched; ++i) {
        _counts[static_cast<size_t>(i)] = 0;
        _rankOfSlot[static_cast<size_t>(i)] = _slotOfRank[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    }
    _searched = count;
    _sort.Sort(_entries.data(), count);
    FileIntoStrips(count, jobs);
    NumberByStrip(count);
    uint32_t* pairRanks = _pairRanks.get();

    // A list takes a neighbour while it holds at most 200 entries; _listCapacity <= 201 makes that one test.
    const uint32_t full = static_cast<uint32_t>(_listCapacity);
    const BandView band{_bandX.data(), _bandY.data(), _bandD.data(), _bandRank.data(), _bandSlot.data(),
                        Splat(h), Splat(h2), _invH};
    const uint16_t* numberOfRank = _numberOfRank.data();
    uint16_t* rankCounts = _rankCounts.data();
    int32_t pairCount = 0;
    // The caps make every pair depend on the ones found before it: a hit is taken while both lists have
    // room and the pair array too. Returns whether particle a may take more.
    uint32_t numberA = 0, countA = 0;
    auto take = [&](const Floats& record, uint32_t rankB) {
        uint16_t& countB = rankCounts[rankB];
        if (countB >= full) return true;
        pairRanks[pairCount] = numberA | static_cast<uint32_t>(numberOfRank[rankB]) << 16;
        std::memcpy(&pairs[pairCount++], &record, 16); // Q is left as it was
        ++countA;
        ++countB;
        return countA < full && pairCount < maxPairs;
    };
    // Where the particles ranked after a begin in its band: found from a cursor that only moves on, or,
    // with none, by bisection (the band holds ascending ranks).
    auto bandFrom = [&](uint32_t a, uint32_t from) {
        const uint32_t end = _bandStart[_bucketOfRank[a] + 1];
        uint32_t j = from;
        while (j < end && band.rank[j] <= a) ++j;
        return j;
    };
    auto bandAfter = [&](uint32_t a) {
        const uint32_t bucket = _bucketOfRank[a];
        return static_cast<uint32_t>(
            std::upper_bound(band.rank + _bandStart[bucket], band.rank + _bandStart[bucket + 1], a) - band.rank);
    };

    const int32_t parts = jobs != nullptr ? jobs->PartsFor(count, SweepGrain) : 1;
    if (parts <= 1) {
        for (uint32_t a = 0; a < static_cast<uint32_t>(count) && pairCount < maxPairs; ++a) {
            const uint32_t bucket = _bucketOfRank[a];
            const uint32_t j = _bandCursor[bucket] = bandFrom(a, _bandCursor[bucket]);
            numberA = numberOfRank[a];
            countA = rankCounts[a];
            if (countA >= full) continue;
            SweepFrom(band, _entries[a], j, _bandStart[bucket + 1], take);
            rankCounts[a] = static_cast<uint16_t>(countA); // rankB > a: no hit counted it meanwhile
        }
    } else {
        // Each range of particles finds its hits with no caps, into room of its own; the caps are then
        // applied to the hits in sweep order, which takes the same pairs as the sweep above. A range
        // whose room runs out leaves its last particles to be swept in that second, ordered pass.
        const size_t room = static_cast<size_t>(HitsPerParticle) * static_cast<size_t>(_capacity);
        if (_hits.size() < room) _hits.resize(room); // once, at the first search with several threads
        const BandView* view = &band;
        // Where the ranges may take their hits themselves, each also counts the hits its particles are
        // given as second particles: in the counts of its own particles, and past its end in room of its
        // own, so no two threads count into one place.
        const bool takeInRanges = count >= TakeInRangesFrom;
        auto sweepPart = [&](int32_t part) {
            const uint32_t a0 = static_cast<uint32_t>(static_cast<int64_t>(count) * part / parts);
            const uint32_t a1 = static_cast<uint32_t>(static_cast<int64_t>(count) * (part + 1) / parts);
            Hit* hits = _hits.data();
            uint16_t* spill = SpillOf(part);
            // Like the sweep on one thread, each band's place moves on from where it was; a band is
            // bisected only at the range's first particle in it.
            constexpr uint32_t unset = ~0u;
            uint32_t* cursors = _partCursors.data() + static_cast<size_t>(part) * StripBuckets;
            std::fill(cursors, cursors + StripBuckets, unset);
            size_t at = static_cast<size_t>(a0) * HitsPerParticle;
            const size_t limit = static_cast<size_t>(a1) * HitsPerParticle;
            uint32_t spillUsed = 0;
            bool spilledOver = false;
            bool roomLeft = true;
            uint32_t a = a0;
            for (; a < a1; ++a) {
                const uint32_t bucket = _bucketOfRank[a];
                const uint32_t end = _bandStart[bucket + 1];
                uint32_t& j = cursors[bucket];
                j = j == unset ? bandAfter(a) : bandFrom(a, j);
                SweepFrom(*view, _entries[a], j, end, [&](const Floats& record, uint32_t rankB) {
                    if (at == limit) return roomLeft = false;
                    hits[at].rankB = rankB;
                    std::memcpy(hits[at].record, &record, sizeof hits[at].record);
                    ++at;
                    if (!takeInRanges) return true;
                    if (rankB < a1) {
                        ++rankCounts[rankB];
                    } else if (rankB - a1 < SpillRoom) {
                        ++spill[rankB - a1];
                        spillUsed = std::max(spillUsed, rankB - a1 + 1);
                    } else {
                        spilledOver = true;
                    }
                    return true;
                });
                if (!roomLeft) break;
                _hitsEnd[a] = static_cast<uint32_t>(at);
            }
            Part& state = _parts[static_cast<size_t>(part)];
            state.swept = a;
            state.spillUsed = spillUsed;
            state.spilledOver = spilledOver;
        };
        jobs->Run(parts, sweepPart);
        pairCount = takeInRanges ? TakeEveryHit(parts, count, pairs, maxPairs, *jobs) : -1;
        if (pairCount >= 0) {
            eachRange([&](int32_t begin, int32_t end) {
                for (int32_t i = begin; i < end; ++i) particles[i].neighboursCount = _counts[static_cast<size_t>(i)];
            });
            return pairCount;
        }
        pairCount = 0;
        for (int32_t part = 0; part < parts && pairCount < maxPairs; ++part) {
            const uint32_t a0 = static_cast<uint32_t>(static_cast<int64_t>(count) * part / parts);
            const uint32_t a1 = static_cast<uint32_t>(static_cast<int64_t>(count) * (part + 1) / parts);
            const uint32_t swept = _parts[static_cast<size_t>(part)].swept;
            size_t from = static_cast<size_t>(a0) * HitsPerParticle;
            for (uint32_t a = a0; a < a1 && pairCount < maxPairs; ++a) {
                numberA = numberOfRank[a];
                countA = rankCounts[a];
                if (a < swept) {
                    const size_t to = _hitsEnd[a];
                    for (size_t k = from; k < to && countA < full; ++k) {
                        Floats record;
                        std::memcpy(&record, _hits[k].record, sizeof _hits[k].record);
                        if (!take(record, _hits[k].rankB)) break;
                    }
                    from = to;
                } else if (countA < full) {
                    SweepFrom(band, _entries[a], bandAfter(a), _bandStart[_bucketOfRank[a] + 1], take);
                }
                rankCounts[a] = static_cast<uint16_t>(countA);
            }
        }
    }
    FillLists(pairCount, count);
    eachRange([&](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) particles[i].neighboursCount = _counts[static_cast<size_t>(i)];
    });
    return pairCount;
}

int32_t NeighbourIndex::TakeEveryHit(int32_t parts, int32_t count, FluidPair* pairs, int32_t maxPairs,
                                     JobPool& jobs) {
    // Where every range was swept whole, the hits fit the pair array and no particle has as many
    // neighbours as a list holds, no cap ever refuses a hit: the ordered pass would take every hit in
    // order, so each range copies its own from where the ones before it end. A particle's list holds
    // first the particles before it that hit it, by sort position, then its own hits; the ones from
    // earlier ranges go first, range by range, so every range knows where its entries go.
    auto rangeOf = [count, parts](int32_t part) {
        return std::pair<uint32_t, uint32_t>{static_cast<uint32_t>(static_cast<int64_t>(count) * part / parts),
                                             static_cast<uint32_t>(static_cast<int64_t>(count) * (part + 1) / parts)};
    };
    uint16_t* backCounts = _rankCounts.data(); // by sort position: hits as the second particle
    bool everyHit = true;
    size_t total = 0;
    for (int32_t part = 0; part < parts; ++part) {
        Part& state = _parts[static_cast<size_t>(part)];
        const auto [a0, a1] = rangeOf(part);
        everyHit = everyHit && state.swept == a1 && !state.spilledOver;
        state.pairsFrom = total;
        if (state.swept == a1) total += _hitsEnd[a1 - 1] - static_cast<size_t>(a0) * HitsPerParticle;
    }
    everyHit = everyHit && total <= static_cast<size_t>(maxPairs);
    auto forget = [&] { // the ordered pass starts from no counts and no spill
        for (int32_t part = 0; part < parts; ++part) {
            uint16_t* spill = SpillOf(part);
            std::fill(spill, spill + _parts[static_cast<size_t>(part)].spillUsed, uint16_t{0});
        }
        std::fill(backCounts, backCounts + count, uint16_t{0});
        return -1;
    };
    if (!everyHit) return forget();
    // Ranges in order: each range's spill counts become where its entries start in the lists past its end.
    for (int32_t part = 0; part < parts; ++part) {
        uint16_t* spill = SpillOf(part);
        const uint32_t a1 = rangeOf(part).second;
        for (uint32_t k = 0, used = _parts[static_cast<size_t>(part)].spillUsed; k < used; ++k) {
            const uint16_t n = spill[k];
            spill[k] = _spillInto[a1 + k];
            _spillInto[a1 + k] = static_cast<uint16_t>(_spillInto[a1 + k] + n);
            backCounts[a1 + k] = static_cast<uint16_t>(backCounts[a1 + k] + n);
        }
    }
    const uint32_t full = static_cast<uint32_t>(_listCapacity);
    auto hitsFrom = [this](uint32_t a, uint32_t a0) {
        return a == a0 ? static_cast<size_t>(a0) * HitsPerParticle : static_cast<size_t>(_hitsEnd[a - 1]);
    };
    auto countLists = [&](int32_t part) {
        const auto [a0, a1] = rangeOf(part);
        bool crowded = false;
        for (uint32_t a = a0; a < a1; ++a) {
            const size_t n = backCounts[a] + (_hitsEnd[a] - hitsFrom(a, a0));
            crowded = crowded || n >= full;
            _counts[static_cast<size_t>(_entries[a].slot)] = static_cast<uint16_t>(std::min<size_t>(n, full));
        }
        _parts[static_cast<size_t>(part)].crowded = crowded;
    };
    jobs.Run(parts, countLists);
    for (int32_t part = 0; part < parts; ++part)
        if (_parts[static_cast<size_t>(part)].crowded) return forget();
    uint32_t start = 0;
    for (int32_t m = 0; m < count; ++m) {
        const uint16_t slot = _slotOfRank[static_cast<size_t>(m)];
        _listStart[slot] = start;
        start += _counts[slot];
    }
    uint16_t* lists = _lists.get();
    uint32_t* pairRanks = _pairRanks.get();
    const uint16_t* numberOfRank = _numberOfRank.data();
    auto fill = [&](int32_t part) {
        const auto [a0, a1] = rangeOf(part);
        uint16_t* spill = SpillOf(part);
        uint32_t* backCursor = _backCursor.data();
        for (uint32_t a = a0; a < a1; ++a) backCursor[a] = _listStart[static_cast<size_t>(_entries[a].slot)] + _spillInto[a];
        size_t out = _parts[static_cast<size_t>(part)].pairsFrom;
        const Hit* hits = _hits.data();
        for (uint32_t a = a0; a < a1; ++a) {
            const uint16_t numberA = numberOfRank[a];
            uint32_t own = _listStart[static_cast<size_t>(_entries[a].slot)] + backCounts[a];
            for (size_t k = hitsFrom(a, a0), to = _hitsEnd[a]; k < to; ++k, ++out) {
                const uint32_t b = hits[k].rankB;
                const uint16_t numberB = numberOfRank[b];
                pairRanks[out] = numberA | static_cast<uint32_t>(numberB) << 16;
                std::memcpy(&pairs[out], hits[k].record, sizeof hits[k].record); // Q is left as it was
                lists[own++] = numberB;
                const uint32_t at = b < a1 ? backCursor[b]++
                                           : _listStart[static_cast<size_t>(_entries[b].slot)] + spill[b - a1]++;
                lists[at] = numberA;
            }
        }
        std::fill(spill, spill + _parts[static_cast<size_t>(part)].spillUsed, uint16_t{0});
    };
    jobs.Run(parts, fill);
    return static_cast<int32_t>(total);
}

void NeighbourIndex::FillLists(int32_t pairCount, int32_t count) {
    // Each list's write cursor sits by rank, next to the cursors of the particle's neighbours, so a pair
    // writes near where the pair before it wrote; the search's counts already are the final lengths.
    uint32_t* cursor = _cursor.data();
    for (int32_t r = 0; r < count; ++r)
        _counts[static_cast<size_t>(_entries[static_cast<size_t>(r)].slot)] = _rankCounts[static_cast<size_t>(r)];
    uint32_t start = 0;
    for (int32_t m = 0; m < count; ++m) {
        const uint16_t slot = _slotOfRank[static_cast<size_t>(m)];
        _listStart[slot] = start;
        cursor[m] = start;
        start += _counts[slot];
    }
    // Each pair joins both lists, first particle's first: the order the sweep found them in. Pairs come
    // in runs sharing their first particle, whose cursor stays in a register for the run (the second
    // always sweeps later, so it is never the run's own).
    uint16_t* lists = _lists.get();
    const uint32_t* pairRanks = _pairRanks.get();
    uint32_t run = 0;
    uint32_t runCursor = pairCount > 0 ? cursor[0] : 0;
    for (int32_t n = 0; n < pairCount; ++n) {
        const uint32_t a = pairRanks[n] & 0xffffu;
        const uint32_t b = pairRanks[n] >> 16;
        if (a != run) {
            cursor[run] = runCursor;
            run = a;
            runCursor = cursor[a];
        }
        lists[runCursor++] = static_cast<uint16_t>(b);
        lists[cursor[b]++] = static_cast<uint16_t>(a);
    }
}

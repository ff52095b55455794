#include "native/NeighbourIndex.h"

#include "native/FluidMath.h"

#include <algorithm>
#include <cmath>

// Why strips: the plain sweep tests every particle whose distance key lies within h of the current one,
// a band across the whole liquid, so its cost grows like N * sqrt(N). The key's iso-lines are nearly
// perpendicular to the (1, 1) diagonal, so cutting that band by t = x - y into strips of width 1.5 h
// (more than the sqrt(2) h that t can change over a distance h, with margin for rounding) leaves only
// three strips per particle to test. Everything the plain sweep would pair lies in those three strips,
// the same key window and distance test are applied, and hits are merged back into sorted order, so the
// pairs, their order and the lists are exactly the plain sweep's.

void NeighbourIndex::Init(int32_t capacity, float h) {
    _capacity = std::max(capacity, 1);
    _listCapacity = std::min(_capacity - 1, MaxListLength);
    _h = h;
    _invH = 1.0f / h;
    const size_t n = static_cast<size_t>(_capacity);
    _lists.assign(n * static_cast<size_t>(_listCapacity), 0);
    _counts.assign(n, 0);
    _entries.assign(n, SortEntry{});
    _sort.Reserve(_capacity);
    _bucketOfRank.assign(n, 0);
    _bucketStart.assign(StripBuckets + 1, 0);
    _bucketCursor.assign(StripBuckets, 0);
    _stripEntries.assign(n, StripEntry{});
    _hits.assign(n, Hit{});
}

void NeighbourIndex::FileIntoStrips(int32_t count) {
    // Double precision and a clamp keep the strip number exact and finite for any position, parked or wild.
    const double invWidth = 1.0 / (1.5 * static_cast<double>(_h));
    constexpr double limit = 1e15;
    std::fill(_bucketCursor.begin(), _bucketCursor.end(), 0u);
    for (int32_t r = 0; r < count; ++r) {
        const SortEntry& e = _entries[static_cast<size_t>(r)];
        double strip = std::floor((static_cast<double>(e.x) - static_cast<double>(e.y)) * invWidth);
        if (!(strip >= -limit)) strip = -limit;
        if (!(strip <= limit)) strip = limit;
        const uint32_t bucket = static_cast<uint32_t>(static_cast<int64_t>(strip)) & (StripBuckets - 1);
        _bucketOfRank[static_cast<size_t>(r)] = static_cast<uint16_t>(bucket);
        ++_bucketCursor[bucket];
    }
    uint32_t sum = 0;
    for (uint32_t b = 0; b < StripBuckets; ++b) {
        _bucketStart[b] = sum;
        sum += _bucketCursor[b];
        _bucketCursor[b] = _bucketStart[b];
    }
    _bucketStart[StripBuckets] = sum;
    for (int32_t r = 0; r < count; ++r) {
        const SortEntry& e = _entries[static_cast<size_t>(r)];
        const uint32_t bucket = _bucketOfRank[static_cast<size_t>(r)];
        _stripEntries[_bucketCursor[bucket]++] = StripEntry{e.x, e.y, e.d, static_cast<uint32_t>(r)};
    }
    for (uint32_t b = 0; b < StripBuckets; ++b) _bucketCursor[b] = _bucketStart[b];
}

// Appends to `out`, in ascending rank, the entries of one bucket after `rank` that pass the sweep's key
// window and distance test; returns how many.
int32_t NeighbourIndex::CollectHits(uint32_t rank, uint32_t bucket, float h, float h2, Hit* out) {
    const SortEntry& a = _entries[rank];
    const StripEntry* entries = _stripEntries.data();
    uint32_t j = _bucketCursor[bucket];
    const uint32_t end = _bucketStart[bucket + 1];
    while (j < end && entries[j].rank <= rank) ++j;
    _bucketCursor[bucket] = j;
    int32_t hits = 0;
    for (; j < end; ++j) {
        const StripEntry& b = entries[j];
        if (!(b.d - a.d <= h)) break;
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float s = dx * dx + dy * dy;
        if (s < h2) out[hits++] = Hit{b.rank, dx, dy, s};
    }
    return hits;
}

int32_t NeighbourIndex::Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs, float h) {
    _h = h;
    _invH = 1.0f / h;
    const float h2 = h * h;
    for (int32_t i = 0; i < count; ++i) {
        const FluidVec2 p = particles[i].pos;
        _entries[static_cast<size_t>(i)] = SortEntry{FluidMath::SortKey(p.x, p.y), p.x, p.y, i};
        _counts[static_cast<size_t>(i)] = 0;
    }
    _sort.Sort(_entries.data(), count);
    FileIntoStrips(count);

    const int32_t listCapacity = _listCapacity;
    int32_t pairCount = 0;
    Hit* hits = _hits.data();
    for (uint32_t a = 0; a < static_cast<uint32_t>(count) && pairCount < maxPairs; ++a) {
        const int32_t slotA = _entries[a].slot;
        uint16_t& countA = _counts[static_cast<size_t>(slotA)];
        if (countA > MaxListLength - 1 || countA >= listCapacity) continue;

        // Three runs, each in ascending rank: the strip below, the particle's own, the one above.
        const uint32_t bucket = _bucketOfRank[a];
        Hit* runEnd[3];
        Hit* runPos[3];
        Hit* w = hits;
        for (int k = 0; k < 3; ++k) {
            runPos[k] = w;
            w += CollectHits(a, (bucket + StripBuckets - 1 + static_cast<uint32_t>(k)) & (StripBuckets - 1), h, h2, w);
            runEnd[k] = w;
        }
        uint16_t* listA = List(slotA);
        while (countA <= MaxListLength - 1 && countA < listCapacity && pairCount < maxPairs) {
            int best = -1;
            for (int k = 0; k < 3; ++k)
                if (runPos[k] != runEnd[k] && (best < 0 || runPos[k]->rank < runPos[best]->rank)) best = k;
            if (best < 0) break;
            const Hit hit = *runPos[best]++;
            const int32_t slotB = _entries[hit.rank].slot;
            uint16_t& countB = _counts[static_cast<size_t>(slotB)];
            if (countB > MaxListLength - 1 || countB >= listCapacity) continue;
            const float r = FluidMath::PairDistance(hit.s);
            FluidPair& pair = pairs[pairCount++];
            pair.i1 = static_cast<uint16_t>(slotA);
            pair.i2 = static_cast<uint16_t>(slotB);
            pair.cachedValues.rNx = hit.dx / r;
            pair.cachedValues.rNy = hit.dy / r;
            pair.cachedValues.q = r * _invH;
            listA[countA++] = static_cast<uint16_t>(slotB);
            List(slotB)[countB++] = static_cast<uint16_t>(slotA);
        }
    }
    for (int32_t i = 0; i < count; ++i) particles[i].neighboursCount = _counts[static_cast<size_t>(i)];
    return pairCount;
}

#pragma once
// Runs an ordered sequence of updates region by region at the same time, with the order kept wherever it
// matters: every region works through its own updates in sequence order, and an update near a region's
// edge waits until the region beside it has finished every one of its own edge updates on that seam that
// come before it. Only updates on the two sides of one seam can share a particle (StripRegions), so those
// happen in sequence order, and all others commute: each particle sees the same updates in the same order
// as with one thread. A region's inner updates never wait and are never waited for.
//
// Regions are not tied to threads: a thread takes a region that nobody holds, works through it until its
// next update must wait, then lets it go and looks for another. So a pass needs no particular thread to
// turn up (one alone gets through every region), and a thread that loses its core in the middle of an
// update holds up only the regions that wait on that one. No update waits on one that comes after it, so
// the earliest unfinished update can always go on.

#include "native/JobPool.h"
#include "native/StripRegions.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Wavefront {
public:
    // Room for `capacity` updates in every region; nothing is allocated after this.
    void Reserve(int32_t capacity);

    // Starts filing the updates of a sequence over the given regions.
    void Clear(const StripRegions& regions);
    // Files update `position` (its place in the sequence; ascending from call to call, below 2^30) into
    // `region`, with the StripRegions edge flags of what it touches.
    void Add(int32_t region, uint32_t position, uint32_t edges) {
        const size_t r = static_cast<size_t>(region);
        _items[r * _room + _counts[r]++] = position | edges << 30;
        Seams& seams = _state[r].seams;
        if ((edges & StripRegions::NearLower) != 0) seams.lower[seams.lowerCount++] = position;
        if ((edges & StripRegions::NearHigher) != 0) seams.higher[seams.higherCount++] = position;
    }

    // Works through every filed update with the pool's threads: work(region, items, count, k) applies
    // update k of the region's filed updates (items, in sequence order; Position() and Edges() read them)
    // and returns how many it applied, itself and any after it that lie on no seam.
    template <typename Work> void Run(JobPool& jobs, Work&& work) {
        Start();
        auto share = [&](int32_t part) { Share(part, work); };
        jobs.Run(_regions.count < jobs.Threads() ? _regions.count : jobs.Threads(), share);
    }

    static uint32_t Position(uint32_t item) { return item & ((1u << 30) - 1); }
    static uint32_t Edges(uint32_t item) { return item >> 30; }

    static constexpr uint32_t Done = 0xffffffffu;

private:
    // A thread working in a region other than the one it started in lets it go after this many updates,
    // so it gets back to its own soon when that can go on again.
    static constexpr int32_t VisitLength = 64;

    const uint32_t* Items(int32_t region) const { return _items.data() + static_cast<size_t>(region) * _room; }
    void Start();
    // Whether the regions across the seams `item` lies on have finished their updates on those seams
    // that come before it.
    bool Ready(int32_t region, uint32_t item) const;
    // `item`, the region's next update, is done: the regions across its seams may pass it.
    void Finished(int32_t region, uint32_t item);

    template <typename Work> void Share(int32_t home, Work& work) {
        const int32_t count = _regions.count;
        uint32_t spins = 0;
        while (_left.load(std::memory_order_acquire) > 0) {
            bool progressed = false;
            for (int32_t tried = 0; tried < count; ++tried) {
                const int32_t r = (home + tried) % count;
                Region& region = _state[r];
                if (region.done.load(std::memory_order_relaxed) || region.held.load(std::memory_order_relaxed) ||
                    region.held.exchange(true, std::memory_order_acquire))
                    continue;
                const uint32_t* items = Items(r);
                const int32_t n = _counts[static_cast<size_t>(r)];
                if (region.next == n) { // finished by another thread since the look above
                    region.held.store(false, std::memory_order_release);
                    continue;
                }
                const int32_t limit = tried == 0 ? n : (region.next + VisitLength < n ? region.next + VisitLength : n);
                int32_t k = region.next;
                while (k < limit && Ready(r, items[k])) {
                    const int32_t applied = work(r, items, n, k);
                    for (int32_t j = k; j < k + applied; ++j) Finished(r, items[j]);
                    k += applied;
                }
                progressed = progressed || k != region.next;
                region.next = k;
                if (k == n) { // only the thread that finishes the last update counts the region off
                    region.done.store(true, std::memory_order_relaxed);
                    _left.fetch_sub(1, std::memory_order_release);
                }
                region.held.store(false, std::memory_order_release);
            }
            if (progressed) {
                spins = 0;
            } else {
                JobPool::Relax(spins);
            }
        }
    }

    // Each published on a line of its own: the region below reads one, the region above the other.
    struct alignas(64) Progress {
        std::atomic<uint32_t> next{Done}; // position of the region's first unfinished update on the seam
    };
    // A region's updates on each of its two seams, in sequence order, and how far it has got.
    struct Seams {
        uint32_t* lower = nullptr;
        uint32_t* higher = nullptr;
        int32_t lowerCount = 0, higherCount = 0;
        int32_t lowerAt = 0, higherAt = 0;
    };
    // Who works in a region and how far it has got; next and the seams' cursors are only touched by the
    // thread holding it.
    struct alignas(64) Region {
        std::atomic<bool> held{false};
        std::atomic<bool> done{false};
        int32_t next = 0;
        Seams seams;
    };

    StripRegions _regions;
    size_t _room = 0;
    std::vector<uint32_t> _items;
    std::vector<uint32_t> _seamItems; // room for both seams of every region
    std::vector<int32_t> _counts;
    Region _state[StripRegions::MaxRegions];
    Progress _lowerNext[StripRegions::MaxRegions];
    Progress _higherNext[StripRegions::MaxRegions];
    alignas(64) std::atomic<int32_t> _left{0}; // regions not yet done
};

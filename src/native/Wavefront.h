#pragma once
// Runs an ordered sequence of updates region by region at the same time, with the order kept wherever it
// matters: every region works through its own updates in sequence order, and an update near a region's
// edge first waits until the region beside it has finished every one of its own edge updates on that
// seam that come before it. Only updates on the two sides of one seam can share a particle (StripRegions),
// so those happen in sequence order, and all others commute: each particle sees the same updates in the
// same order as with one thread. A region's inner updates never wait and are never waited for, so the
// regions only meet where the liquid crosses from one to the other.
//
// No update waits on one that comes after it, so the earliest unfinished update can always go on: with
// every region on a thread of its own, the regions never wait on each other for ever.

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
        if ((edges & StripRegions::NearLower) != 0) _seams[r].lower[_seams[r].lowerCount++] = position;
        if ((edges & StripRegions::NearHigher) != 0) _seams[r].higher[_seams[r].higherCount++] = position;
    }

    // work(region, items, count) for every region side by side, items being the region's filed updates in
    // sequence order (Position() and Edges() read them); before each update it calls Enter and after each
    // Leave. Needs a pool of at least as many threads as regions.
    template <typename Work> void Run(JobPool& jobs, Work&& work) {
        for (int32_t r = 0; r < _regions.count; ++r) {
            Seams& seams = _seams[static_cast<size_t>(r)];
            seams.lowerAt = seams.higherAt = 0;
            _lowerNext[r].next.store(seams.lowerCount > 0 ? seams.lower[0] : Done, std::memory_order_relaxed);
            _higherNext[r].next.store(seams.higherCount > 0 ? seams.higher[0] : Done, std::memory_order_relaxed);
        }
        auto region = [&](int32_t r) { work(r, Items(r), _counts[static_cast<size_t>(r)]); };
        jobs.Run(_regions.count, region);
    }

    static uint32_t Position(uint32_t item) { return item & ((1u << 30) - 1); }
    static uint32_t Edges(uint32_t item) { return item >> 30; }

    // Returns once the regions beside `region` across the seams `item` lies on have finished their updates
    // on those seams that come before it.
    void Enter(int32_t region, uint32_t item) const {
        if (Edges(item) != 0) WaitFor(region, Position(item), Edges(item));
    }
    // `item`, the region's next update, is done: the regions across its seams may pass it.
    void Leave(int32_t region, uint32_t item) {
        if (Edges(item) != 0) Finished(region, Edges(item));
    }

    static constexpr uint32_t Done = 0xffffffffu;

private:
    const uint32_t* Items(int32_t region) const { return _items.data() + static_cast<size_t>(region) * _room; }
    void WaitFor(int32_t region, uint32_t position, uint32_t edges) const;
    void Finished(int32_t region, uint32_t edges);

    // Each published on a line of its own: the region below reads one, the region above the other.
    struct alignas(64) Progress {
        std::atomic<uint32_t> next{Done}; // position of the region's first unfinished update on the seam
    };
    // A region's updates on each of its two seams, in sequence order, and how far it has got; only the
    // region's own thread reads them while it runs.
    struct alignas(64) Seams {
        uint32_t* lower = nullptr;
        uint32_t* higher = nullptr;
        int32_t lowerCount = 0, higherCount = 0;
        int32_t lowerAt = 0, higherAt = 0;
    };

    StripRegions _regions;
    size_t _room = 0;
    std::vector<uint32_t> _items;
    std::vector<uint32_t> _seamItems; // room for both seams of every region
    std::vector<int32_t> _counts;
    Seams _seams[StripRegions::MaxRegions];
    Progress _lowerNext[StripRegions::MaxRegions];
    Progress _higherNext[StripRegions::MaxRegions];
};

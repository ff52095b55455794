#pragma once
// Runs an ordered sequence of updates region by region at the same time, with the order kept wherever it
// matters: every region works through its own updates in sequence order, and an update near a region's
// edge first waits until the region beside it has finished every update that comes before it. Updates of
// different regions that could share a particle (StripRegions) therefore happen in sequence order, and
// the others commute, so each particle sees the same updates in the same order as with one thread.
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
        _items[static_cast<size_t>(region) * _room + _counts[static_cast<size_t>(region)]++] = position | edges << 30;
    }

    // work(region, items, count) for every region side by side, items being the region's filed updates in
    // sequence order (Position() and Edges() read them); before each edge update it calls WaitFor and after
    // each update Finished. Needs a pool of at least as many threads as regions.
    template <typename Work> void Run(JobPool& jobs, Work&& work) {
        for (int32_t r = 0; r < _regions.count; ++r) {
            const int32_t n = _counts[static_cast<size_t>(r)];
            _progress[r].next.store(n > 0 ? Position(Items(r)[0]) : Done, std::memory_order_relaxed);
        }
        auto region = [&](int32_t r) { work(r, Items(r), _counts[static_cast<size_t>(r)]); };
        jobs.Run(_regions.count, region);
    }

    static uint32_t Position(uint32_t item) { return item & ((1u << 30) - 1); }
    static uint32_t Edges(uint32_t item) { return item >> 30; }

    // Returns once the regions beside `region` that `edges` names have finished every update before
    // `position`.
    void WaitFor(int32_t region, uint32_t position, uint32_t edges) const;
    // The region has finished every update before `next` (Done: all of them).
    void Finished(int32_t region, uint32_t next) { _progress[region].next.store(next, std::memory_order_release); }

    static constexpr uint32_t Done = 0xffffffffu;

private:
    const uint32_t* Items(int32_t region) const { return _items.data() + static_cast<size_t>(region) * _room; }

    struct alignas(64) Progress {
        std::atomic<uint32_t> next{Done}; // position of the region's first unfinished update
    };

    StripRegions _regions;
    size_t _room = 0;
    std::vector<uint32_t> _items;
    std::vector<int32_t> _counts;
    Progress _progress[StripRegions::MaxRegions];
};

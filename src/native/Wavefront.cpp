/*
 * Tracks how far each region has got along its two seams, so regions can run at once yet keep the
 * sequence order across a seam. Reserve comes first, then for each pass Clear, the filing and
 * Start; during the pass, workers ask Ready before an update and report Finished after it.
 */
#include "native/Wavefront.h"

#include <algorithm>

void Wavefront::Reserve(int32_t capacity) {
    _room = static_cast<size_t>(std::max(capacity, 1));
    _items.assign(_room * StripRegions::MaxRegions, 0);
    _seamItems.assign(2 * _room * StripRegions::MaxRegions, 0);
    _counts.assign(StripRegions::MaxRegions, 0);
    for (size_t r = 0; r < StripRegions::MaxRegions; ++r) {
        // With _room 100, region 1 has its lower list at 200 and its higher list at 300.
        _state[r].seams.lower = _seamItems.data() + 2 * r * _room;
        _state[r].seams.higher = _state[r].seams.lower + _room;
    }
}

void Wavefront::Clear(const StripRegions& regions) {
    _regions = regions;
    std::fill(_counts.begin(), _counts.end(), 0);
    for (Region& region : _state) region.seams.lowerCount = region.seams.higherCount = 0;
}

void Wavefront::Start() {
    int32_t left = 0;
    for (int32_t r = 0; r < _regions.count; ++r) {
        Region& region = _state[r];
        Seams& seams = region.seams;
        seams.lowerAt = seams.higherAt = 0;
        region.next = 0;
        region.held.store(false, std::memory_order_relaxed);
        // Share counts off a region only on finishing its last update, so an empty one counted
        // here would keep _left above zero forever.
        const bool empty = _counts[static_cast<size_t>(r)] == 0;
        region.done.store(empty, std::memory_order_relaxed);
        left += empty ? 0 : 1;
        _lowerNext[r].next.store(seams.lowerCount > 0 ? seams.lower[0] : Done, std::memory_order_relaxed);
        _higherNext[r].next.store(seams.higherCount > 0 ? seams.higher[0] : Done, std::memory_order_relaxed);
    }
    _left.store(left, std::memory_order_relaxed); // the pool's hand-off publishes all of it
}

bool Wavefront::Ready(int32_t region, uint32_t item) const {
    // This region's lowest strips face the highest of the region below, and the other way round.
    const uint32_t position = Position(item);
    // Position 40 waits while the neighbour shows 37 and may go at 52; Done exceeds every
    // position, so a finished seam blocks nothing.
    if ((Edges(item) & StripRegions::NearLower) != 0 &&
        _higherNext[_regions.Lower(region)].next.load(std::memory_order_acquire) < position)
        return false;
    if ((Edges(item) & StripRegions::NearHigher) != 0 &&
        _lowerNext[_regions.Higher(region)].next.load(std::memory_order_acquire) < position)
        return false;
    return true;
}

void Wavefront::Finished(int32_t region, uint32_t item) {
    Seams& seams = _state[region].seams;
    if ((Edges(item) & StripRegions::NearLower) != 0) {
        const int32_t at = ++seams.lowerAt;
        // Release pairs with the acquire in Ready: whoever sees the new position also sees what
        // the finished update wrote.
        _lowerNext[region].next.store(at < seams.lowerCount ? seams.lower[at] : Done, std::memory_order_release);
    }
    if ((Edges(item) & StripRegions::NearHigher) != 0) {
        const int32_t at = ++seams.higherAt;
        _higherNext[region].next.store(at < seams.higherCount ? seams.higher[at] : Done, std::memory_order_release);
    }
}

#include "native/Wavefront.h"

#include <algorithm>

void Wavefront::Reserve(int32_t capacity) {
    _room = static_cast<size_t>(std::max(capacity, 1));
    _items.assign(_room * StripRegions::MaxRegions, 0);
    _seamItems.assign(2 * _room * StripRegions::MaxRegions, 0);
    _counts.assign(StripRegions::MaxRegions, 0);
    for (size_t r = 0; r < StripRegions::MaxRegions; ++r) {
        _seams[r].lower = _seamItems.data() + 2 * r * _room;
        _seams[r].higher = _seams[r].lower + _room;
    }
}

void Wavefront::Clear(const StripRegions& regions) {
    _regions = regions;
    std::fill(_counts.begin(), _counts.end(), 0);
    for (Seams& seams : _seams) seams.lowerCount = seams.higherCount = 0;
}

void Wavefront::WaitFor(int32_t region, uint32_t position, uint32_t edges) const {
    uint32_t spins = 0;
    // This region's lowest strips face the highest of the region below, and the other way round.
    if ((edges & StripRegions::NearLower) != 0) {
        const Progress& lower = _higherNext[_regions.Lower(region)];
        while (lower.next.load(std::memory_order_acquire) < position) JobPool::Relax(spins);
    }
    if ((edges & StripRegions::NearHigher) != 0) {
        const Progress& higher = _lowerNext[_regions.Higher(region)];
        while (higher.next.load(std::memory_order_acquire) < position) JobPool::Relax(spins);
    }
}

void Wavefront::Finished(int32_t region, uint32_t edges) {
    Seams& seams = _seams[static_cast<size_t>(region)];
    if ((edges & StripRegions::NearLower) != 0) {
        const int32_t at = ++seams.lowerAt;
        _lowerNext[region].next.store(at < seams.lowerCount ? seams.lower[at] : Done, std::memory_order_release);
    }
    if ((edges & StripRegions::NearHigher) != 0) {
        const int32_t at = ++seams.higherAt;
        _higherNext[region].next.store(at < seams.higherCount ? seams.higher[at] : Done, std::memory_order_release);
    }
}

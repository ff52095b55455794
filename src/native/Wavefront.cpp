#include "native/Wavefront.h"

#include <algorithm>

void Wavefront::Reserve(int32_t capacity) {
    _room = static_cast<size_t>(std::max(capacity, 1));
    _items.assign(_room * StripRegions::MaxRegions, 0);
    _counts.assign(StripRegions::MaxRegions, 0);
}

void Wavefront::Clear(const StripRegions& regions) {
    _regions = regions;
    std::fill(_counts.begin(), _counts.end(), 0);
}

void Wavefront::WaitFor(int32_t region, uint32_t position, uint32_t edges) const {
    uint32_t spins = 0;
    if ((edges & StripRegions::NearLower) != 0) {
        const Progress& lower = _progress[_regions.Lower(region)];
        while (lower.next.load(std::memory_order_acquire) < position) JobPool::Relax(spins);
    }
    if ((edges & StripRegions::NearHigher) != 0) {
        const Progress& higher = _progress[_regions.Higher(region)];
        while (higher.next.load(std::memory_order_acquire) < position) JobPool::Relax(spins);
    }
}

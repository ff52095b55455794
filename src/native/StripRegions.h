#pragma once
// The last search's particles cut into regions of whole strips, for passes that must keep the order of
// their updates but may run far-apart parts of the liquid side by side.
//
// A particle's neighbours lie in its own strip or the two beside it (the strips are wider than h can
// span), so an update that touches a particle and its neighbours touches three strips, and two updates
// that share a particle are at most two strips apart. Regions are at least three strips wide and follow
// each other round the ring of strip buckets: updates in regions that are not next to each other never
// share a particle, and an update can share one with the region below only when it lies in the lowest two
// strips of its own region (the highest two for the region above). Only those edge updates ever wait.
// Where an empty strip separates the last region from the first, the ring is open there: the first
// region's lowest strips and the last one's highest carry no edge flag.

#include <cstdint>

struct StripRegions {
    static constexpr int32_t MaxRegions = 8;
    static constexpr uint32_t NearLower = 1;  // may share a particle with the region below
    static constexpr uint32_t NearHigher = 2; // ... with the region above

    int32_t count = 0; // 0 or 1: not split
    // Region r holds ranks first[r] .. first[r + 1] - 1; ranks from first[count] on belong to no search
    // (slots the search did not see) and have no neighbours.
    uint32_t first[MaxRegions + 1] = {};
    uint32_t lowerEdgeEnd[MaxRegions] = {};    // ranks of region r below this lie in its lowest two strips
    uint32_t higherEdgeFrom[MaxRegions] = {};  // ranks from this on lie in its highest two strips

    int32_t RegionOf(uint32_t rank) const {
        for (int32_t r = 0; r < count; ++r)
            if (rank < first[r + 1]) return r;
        return 0;
    }
    uint32_t EdgesOf(int32_t region, uint32_t rank) const {
        if (rank >= first[count]) return 0;
        return (rank < lowerEdgeEnd[region] ? NearLower : 0) | (rank >= higherEdgeFrom[region] ? NearHigher : 0);
    }
    int32_t Lower(int32_t region) const { return region == 0 ? count - 1 : region - 1; }
    int32_t Higher(int32_t region) const { return region + 1 == count ? 0 : region + 1; }
};

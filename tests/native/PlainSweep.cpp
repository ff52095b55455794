/*
 * Builds the pair array and the per-slot neighbour lists together, so an accepted pair appears in
 * the array and in both particles' lists, and a rejected one in none. Sorted key order fixes the
 * order of all three outputs.
 */
#include "PlainSweep.h"

#include "native/FluidMath.h"

#include <algorithm>

namespace {
struct Entry {
    int32_t slot;
    float x, y, d;
};
} // namespace

SweepResult PlainSweep(const FluidParticle* particles, int32_t count, float h, int32_t maxPairs,
                       int32_t listCapacity) {
    SweepResult result;
    result.lists.resize(static_cast<size_t>(count));
    std::vector<Entry> entries;
    for (int32_t i = 0; i < count; ++i)
        entries.push_back({i, particles[i].pos.x, particles[i].pos.y,
                           FluidMath::SortKey(particles[i].pos.x, particles[i].pos.y)});
    std::vector<const Entry*> sorted;
    // Pointers are taken only once entries is complete, as a later push_back could reallocate and
    // leave them dangling.
    for (const Entry& e : entries) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        // std::sort is not stable, so the slot breaks ties and keeps the output order repeatable.
        return a->d < b->d || (a->d == b->d && a->slot < b->slot);
    });
    const float h2 = h * h;
    const float invH = 1.0f / h;
    for (size_t a = 0; a < sorted.size(); ++a) {
        // Stopping early is valid only if particles closer than h have keys at most h apart.
        for (size_t b = a + 1; b < sorted.size() && sorted[b]->d - sorted[a]->d <= h; ++b) {
            const float dx = sorted[b]->x - sorted[a]->x;
            const float dy = sorted[b]->y - sorted[a]->y;
            const float s = dx * dx + dy * dy;
            auto& listA = result.lists[static_cast<size_t>(sorted[a]->slot)];
            auto& listB = result.lists[static_cast<size_t>(sorted[b]->slot)];
            // A list takes its last entry at size 200, ending at 201. One full list rejects the
            // pair for both sides, but the scan goes on because later candidates may have room.
            if (!(s < h2) || listA.size() > 200 || listB.size() > 200 ||
                static_cast<int32_t>(result.pairs.size()) >= maxPairs ||
                static_cast<int32_t>(listA.size()) >= listCapacity ||
                static_cast<int32_t>(listB.size()) >= listCapacity)
                continue;
            const float r = FluidMath::PairDistance(s);
            FluidPair pair{};
            pair.i1 = static_cast<uint16_t>(sorted[a]->slot);
            pair.i2 = static_cast<uint16_t>(sorted[b]->slot);
            pair.cachedValues.rNx = dx / r;
            pair.cachedValues.rNy = dy / r;
            pair.cachedValues.q = r * invH;
            result.pairs.push_back(pair);
            listA.push_back(pair.i2);
            listB.push_back(pair.i1);
        }
    }
    return result;
}

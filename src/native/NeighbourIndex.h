#pragma once
// The module's neighbour index: per-slot neighbour lists and the sort-and-sweep pair search.
//
// Besides slots, the index numbers particles by rank: strip after strip of the search (bands of x - y,
// 1.5 h wide), and within a strip in the search's sort order. A particle's neighbours lie in its own strip
// and the two beside it, close to it in each, so the passes work on copies of the records laid out by
// rank (see RankedParticles) and find them in three short runs of cache lines instead of anywhere in the
// records. Lists and the search's pairs hold ranks; only the order in which work is visited and summed
// decides the results, so the renumbering changes no bit.

#include "native/DistanceSort.h"
#include "native/FluidPlugin.h"
#include "native/JobPool.h"
#include "native/StripRegions.h"

#include <cstdint>
#include <memory>
#include <vector>

class NeighbourIndex {
public:
    // A particle takes new neighbours while it has at most 200, so no list grows past 201 entries.
    static constexpr int32_t MaxListLength = 201;

    // (Re)allocates everything for max(capacity, 1) slots; nothing is allocated after this.
    void Init(int32_t capacity, float h);

    // Finds the pairs closer than h, in sweep order: by sorted position of the first particle, then of the
    // second, where positions sort by distance from the far reference point (ties by slot). At most
    // maxPairs pairs are written; returns their count and refreshes each particle's neighboursCount.
    // With a pool of several threads the distance tests are shared out, for the same result.
    int32_t Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs, float h,
                   JobPool* jobs = nullptr);

    static constexpr uint32_t Block = 4; // candidates tested together

    // A slot's list: the ranks of its neighbours, in the order they were found.
    uint16_t* RankList(int32_t slot) { return _lists.get() + _listStart[static_cast<size_t>(slot)]; }
    uint16_t& Count(int32_t slot) { return _counts[static_cast<size_t>(slot)]; }
    // Ranks of the last search for every slot below the capacity: its particles take ranks 0 .. count-1,
    // the slots it did not see keep their own number as rank (and have empty lists).
    const uint16_t* RankOfSlot() const { return _rankOfSlot.data(); }
    uint16_t SlotOfRank(int32_t rank) const { return _slotOfRank[static_cast<size_t>(rank)]; }
    // The last search's pairs by rank, first | second << 16, in pair order.
    const uint32_t* PairRanks() const { return _pairRanks.get(); }
    // Particle count of the last search.
    int32_t Searched() const { return _searched; }
    float InvH() const { return _invH; }
    int32_t Capacity() const { return _capacity; }
    int32_t ListCapacity() const { return _listCapacity; }
    // The last search's particles in at most `wanted` regions of about equal size (see StripRegions);
    // fewer when the liquid spans too few strips.
    StripRegions Split(int32_t wanted) const;

private:
    // Strips are hashed into this many buckets (a power of two); wrapping keeps neighbouring strips in
    // neighbouring buckets, so a collision only costs extra distance tests.
    static constexpr uint32_t StripBuckets = 1024;
    // Room for hits per particle of a range swept by a thread of its own; a range that finds more (a
    // squeezed crowd) leaves the rest to the ordered pass.
    static constexpr int32_t HitsPerParticle = 48;
    static constexpr int32_t MaxParts = JobPool::MaxThreads * JobPool::PartsPerThread;
    // A range counts the hits it gives particles of later ranges in room of its own, by sort position
    // past its end; a liquid whose key window is wider than this leaves the counts to the ordered pass.
    static constexpr uint32_t SpillRoom = 4096;

    // What one range of a shared search leaves for the steps after it; a line of its own per range.
    struct alignas(64) Part {
        uint32_t swept = 0;      // first sort position whose hits are not all in _hits
        uint32_t spillUsed = 0;  // sort positions past the range's end that its hits reach, counted in _spill
        bool spilledOver = false; // a hit reached past SpillRoom
        bool crowded = false;     // a particle of the range has as many neighbours as a list holds
        size_t pairsFrom = 0;     // where the range's pairs start in the pair array
    };

    // A hit found with no caps: the second particle's sort position and the pair record.
    struct Hit {
        uint32_t rankB;
        float record[4];
    };

    // The bucket just after the widest run of buckets with a count of 0 (0 when none is empty or all are).
    static uint32_t FirstAfterWidestGap(const uint32_t* counts);
    void FileIntoStrips(int32_t count, JobPool* jobs);
    // Ranks by strip, then by sort order within the strip.
    void NumberByStrip(int32_t count);
    // Lays the lists end to end in rank order and fills them from the pairs, in pair order.
    void FillLists(int32_t pairCount, int32_t count);
    // After ranges were swept side by side: when no cap can refuse a hit, takes every hit in sweep order
    // and fills the lists, range by range side by side, and returns the pair count; otherwise returns -1
    // with the counts back at 0, for the ordered pass to decide.
    int32_t TakeEveryHit(int32_t parts, int32_t count, FluidPair* pairs, int32_t maxPairs, JobPool& jobs);
    uint16_t* SpillOf(int32_t part) { return _spill.data() + static_cast<size_t>(part) * SpillRoom; }

    float _h = 0;
    float _invH = 0;
    int32_t _capacity = 0;
    int32_t _listCapacity = 0;
    int32_t _searched = 0;
    bool _ringOpen = false; // the last search left the highest bucket empty
    // The lists end to end, rank after rank, with no room between them: filling them writes near the
    // rank of each pair's first particle, and they take a sixth of the memory of full-length lists at 34
    // entries. Room for _capacity full lists; pages past the ones in use are never touched.
    std::unique_ptr<uint16_t[]> _lists;
    std::vector<uint32_t> _listStart; // by slot
    std::vector<uint32_t> _cursor;    // by rank, while the lists are filled
    std::vector<uint16_t> _rankOfSlot;
    std::vector<uint16_t> _slotOfRank;
    std::unique_ptr<uint32_t[]> _pairRanks; // room for the most pairs full lists allow; touched as used
    std::vector<uint16_t> _counts;     // list lengths, by slot
    std::vector<uint16_t> _rankCounts; // list lengths by sort order while the search runs: it counts near its sweep
    std::vector<uint16_t> _numberOfRank; // sort order -> rank
    std::vector<uint32_t> _stripStart;   // by strip bucket, while ranks are given
    std::vector<uint32_t> _stripFirst;   // by strip bucket (and one past the last): its first rank
    std::vector<SortEntry> _entries;
    DistanceSort _sort;
    std::vector<uint16_t> _bucketOfRank;
    // Band b holds the particles of buckets b-1, b and b+1 in ascending rank (each particle is in three
    // bands), split by field so four candidates are tested at once; padded by one block so a block read
    // never leaves the arrays.
    std::vector<uint32_t> _bandStart;  // StripBuckets + 1 offsets into the band arrays
    std::vector<uint32_t> _bandCursor; // first entry not yet behind the sweep, per band
    std::vector<float> _bandX;
    std::vector<float> _bandY;
    std::vector<float> _bandD;
    std::vector<uint32_t> _bandRank;
    std::vector<int32_t> _bandSlot;
    std::vector<Hit> _hits;           // HitsPerParticle by sort position, allocated at the first shared search
    std::vector<uint32_t> _hitsEnd;   // by sort position: end of its hits in _hits
    std::vector<Part> _parts;
    // Per range, by sort position past its end: the hits it gives those particles; then, while the lists
    // are filled, where its entries start in their lists.
    std::vector<uint16_t> _spill;
    std::vector<uint16_t> _spillInto;  // by sort position: entries its list takes from earlier ranges
    std::vector<uint32_t> _backCursor; // by sort position, while a range fills its own particles' lists
    // Per range and bucket while particles are filed into strips: their counts, then the range's cursors.
    std::vector<uint32_t> _partBuckets;
    // Per range and band while a shared search sweeps: the first entry not yet behind the range's sweep.
    std::vector<uint32_t> _partCursors;
};

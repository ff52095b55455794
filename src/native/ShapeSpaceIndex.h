#pragma once
// Broadphase of the shape space: a spatial hash of shape bounding boxes over a uniform grid.
//
// Every shape is filed under each grid cell its box covers (cells hash into BucketCount buckets, and a
// shape is filed at most once per bucket); a query visits the buckets under the query box and reports
// every shape whose box overlaps it, once. Visiting order is deterministic: cells by row then column,
// and within a bucket the order in which the shapes were added.

#include "native/ShapeSpaceBox.h"
#include "native/ShapeSpaceShape.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ShapeSpaceIndex {
public:
    // The smallest prime not below 1000. A compile-time constant, so that the bucket of a cell costs a
    // multiplication instead of a division.
    static constexpr int32_t BucketCount = 1543;

    // cellSize in world units.
    explicit ShapeSpaceIndex(float cellSize);

    void Add(ShapeSpaceShape* shape);

    // Re-files the shapes of active bodies from their current boxes; shapes of inactive bodies are left
    // out, so no query sees them until their body is active again.
    void Rebuild();

    // Calls visit(shape) for every filed shape whose box overlaps `box`, each at most once.
    template <typename Visit> void Query(const ShapeSpaceBox& box, Visit&& visit);

private:
    struct CellRange {
        int32_t x0, y0, x1, y1;
        bool Single() const { return x0 == x1 && y0 == y1; }
        bool CoversAllBuckets() const {
            return static_cast<int64_t>(x1 - x0 + 1) * static_cast<int64_t>(y1 - y0 + 1) >= BucketCount;
        }
    };

    // A filed shape with a copy of its box, so that scanning a bucket reads memory in order.
    struct Entry {
        ShapeSpaceBox box;
        int32_t shape; // position in _shapes
    };

    // Cell coordinates are clamped to this magnitude so that far-away or non-finite points still map to
    // a valid integer cell (such boxes simply overlap nothing).
    static constexpr float MaxCell = 268435456.0f; // 2^28

    // floor(v / cellSize) as an integer, without a library call.
    int32_t CellOf(float v) const {
        const float c = v * _invCellSize;
        if (!(c > -MaxCell)) return -static_cast<int32_t>(MaxCell); // also catches NaN
        if (c > MaxCell) return static_cast<int32_t>(MaxCell);
        const int32_t t = static_cast<int32_t>(c); // truncates towards zero
        return static_cast<float>(t) > c ? t - 1 : t;
    }
    CellRange Cells(const ShapeSpaceBox& box) const {
        return {CellOf(box.left), CellOf(box.bottom), CellOf(box.right), CellOf(box.top)};
    }
    static int32_t Bucket(int32_t cx, int32_t cy) {
        const uint32_t h = (static_cast<uint32_t>(cx) * 73856093u) ^ (static_cast<uint32_t>(cy) * 19349663u);
        return static_cast<int32_t>(h % static_cast<uint32_t>(BucketCount));
    }
    // Calls file(bucket) for every bucket under the range: every bucket once when the range covers at
    // least as many cells as there are buckets, otherwise once per cell.
    template <typename File> static void ForEachBucket(const CellRange& range, File&& file);

    float _invCellSize;
    std::vector<ShapeSpaceShape*> _shapes; // in the order added
    // Bucket b holds _entries[_bucketStart[b] .. _bucketStart[b + 1]).
    std::vector<int32_t> _bucketStart;
    std::vector<Entry> _entries;
    // Rebuild: the last shape filed in each bucket, so a shape whose cells share a bucket is filed once.
    std::vector<int32_t> _lastFiled;
    // A shape was already reported by the current query when its stamp equals _queryStamp.
    std::vector<uint32_t> _stamps;
    uint32_t _queryStamp = 0;
};

template <typename File> void ShapeSpaceIndex::ForEachBucket(const CellRange& range, File&& file) {
    if (range.CoversAllBuckets()) {
        for (int32_t b = 0; b < BucketCount; ++b) file(b);
        return;
    }
    for (int32_t cy = range.y0; cy <= range.y1; ++cy)
        for (int32_t cx = range.x0; cx <= range.x1; ++cx) file(Bucket(cx, cy));
}

template <typename Visit> void ShapeSpaceIndex::Query(const ShapeSpaceBox& box, Visit&& visit) {
    const CellRange range = Cells(box);
    if (range.Single()) { // the usual case: one bucket, where no shape is filed twice
        const int32_t bucket = Bucket(range.x0, range.y0);
        for (int32_t e = _bucketStart[bucket], end = _bucketStart[bucket + 1]; e < end; ++e) {
            const Entry& entry = _entries[static_cast<size_t>(e)];
            if (entry.box.Overlaps(box)) visit(*_shapes[static_cast<size_t>(entry.shape)]);
        }
        return;
    }
    if (++_queryStamp == 0) { // wrapped: old stamps could read as current
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _queryStamp = 1;
    }
    ForEachBucket(range, [&](int32_t bucket) {
        for (int32_t e = _bucketStart[bucket], end = _bucketStart[bucket + 1]; e < end; ++e) {
            const Entry& entry = _entries[static_cast<size_t>(e)];
            uint32_t& stamp = _stamps[static_cast<size_t>(entry.shape)];
            if (stamp == _queryStamp || !entry.box.Overlaps(box)) continue;
            stamp = _queryStamp;
            visit(*_shapes[static_cast<size_t>(entry.shape)]);
        }
    });
}

#pragma once
// Broadphase of the shape space: a spatial hash of shape bounding boxes over a uniform grid.
//
// Every shape is filed under each grid cell its box covers (cells hash into a fixed number of buckets);
// a query visits the buckets under the query box and reports every shape whose box overlaps it, once.
// Visiting order is deterministic: cells by row then column, and within a bucket the order in which the
// shapes were added.

#include "native/ShapeSpaceBox.h"
#include "native/ShapeSpaceShape.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ShapeSpaceIndex {
public:
    // cellSize in world units; bucketCount > 0.
    ShapeSpaceIndex(float cellSize, int32_t bucketCount);

    void Add(ShapeSpaceShape* shape);
    const std::vector<ShapeSpaceShape*>& Shapes() const { return _shapes; }

    // Re-files the shapes of active bodies from their current boxes; shapes of inactive bodies are left
    // out, so no query sees them until their body is active again.
    void Rebuild();

    // Calls visit(shape) for every filed shape whose box overlaps `box`, each at most once.
    template <typename Visit> void Query(const ShapeSpaceBox& box, Visit&& visit);

private:
    struct CellRange {
        int32_t x0, y0, x1, y1;
        bool CoversAllBuckets(int32_t bucketCount) const {
            return static_cast<int64_t>(x1 - x0 + 1) * static_cast<int64_t>(y1 - y0 + 1) >= bucketCount;
        }
    };

    CellRange Cells(const ShapeSpaceBox& box) const;
    int32_t Bucket(int32_t cx, int32_t cy) const;
    // Calls file(bucket) for every bucket under the range: every bucket once when the range covers at
    // least as many cells as there are buckets, otherwise once per cell.
    template <typename File> void ForEachBucket(const CellRange& range, File&& file) const;

    float _invCellSize;
    int32_t _bucketCount;
    std::vector<ShapeSpaceShape*> _shapes; // in the order added
    // Bucket b holds _entries[_bucketStart[b] .. _bucketStart[b + 1]) (positions in _shapes).
    std::vector<int32_t> _bucketStart;
    std::vector<int32_t> _entries;
    // A shape was already reported by the current query when its stamp equals _queryStamp.
    std::vector<uint32_t> _stamps;
    uint32_t _queryStamp = 0;
};

template <typename File> void ShapeSpaceIndex::ForEachBucket(const CellRange& range, File&& file) const {
    if (range.CoversAllBuckets(_bucketCount)) {
        for (int32_t b = 0; b < _bucketCount; ++b) file(b);
        return;
    }
    for (int32_t cy = range.y0; cy <= range.y1; ++cy)
        for (int32_t cx = range.x0; cx <= range.x1; ++cx) file(Bucket(cx, cy));
}

template <typename Visit> void ShapeSpaceIndex::Query(const ShapeSpaceBox& box, Visit&& visit) {
    if (++_queryStamp == 0) { // wrapped: old stamps could read as current
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _queryStamp = 1;
    }
    ForEachBucket(Cells(box), [&](int32_t bucket) {
        for (int32_t e = _bucketStart[bucket], end = _bucketStart[bucket + 1]; e < end; ++e) {
            const int32_t i = _entries[e];
            if (_stamps[i] == _queryStamp) continue;
            _stamps[i] = _queryStamp;
            if (_shapes[i]->Box().Overlaps(box)) visit(*_shapes[i]);
        }
    });
}

#include "native/ShapeSpaceIndex.h"

#include "native/ShapeSpaceBody.h"

ShapeSpaceIndex::ShapeSpaceIndex(float cellSize)
    : _invCellSize(1.0f / cellSize), _bucketStart(static_cast<size_t>(BucketCount) + 1, 0),
      _lastFiled(static_cast<size_t>(BucketCount), -1) {}

void ShapeSpaceIndex::Add(ShapeSpaceShape* shape) {
    _shapes.push_back(shape);
    _stamps.push_back(0);
    // Room for filing the shape where it is now, so that rebuilding in a pass normally allocates nothing.
    size_t buckets = 0;
    ForEachBucket(Cells(shape->Box()), [&](int32_t) { ++buckets; });
    _entries.reserve(_entries.capacity() + buckets);
}

void ShapeSpaceIndex::Rebuild() {
    const auto filed = [](const ShapeSpaceShape* shape) {
        return shape->Body()->IsActive() && shape->Box().left <= shape->Box().right;
    };
    // Counting sort of (bucket, shape) entries: count per bucket, turn counts into starts, then fill.
    std::fill(_bucketStart.begin(), _bucketStart.end(), 0);
    std::fill(_lastFiled.begin(), _lastFiled.end(), -1);
    for (int32_t i = 0; i < static_cast<int32_t>(_shapes.size()); ++i) {
        if (!filed(_shapes[i])) continue;
        ForEachBucket(Cells(_shapes[i]->Box()), [&](int32_t b) {
            if (_lastFiled[b] == i) return;
            _lastFiled[b] = i;
            ++_bucketStart[b + 1];
        });
    }
    for (int32_t b = 0; b < BucketCount; ++b) _bucketStart[b + 1] += _bucketStart[b];
    _entries.resize(static_cast<size_t>(_bucketStart[BucketCount]));

    // Fill from each bucket's start, advancing the starts as a cursor; shifting them back restores them.
    std::fill(_lastFiled.begin(), _lastFiled.end(), -1);
    for (int32_t i = 0; i < static_cast<int32_t>(_shapes.size()); ++i) {
        if (!filed(_shapes[i])) continue;
        const ShapeSpaceBox& box = _shapes[i]->Box();
        ForEachBucket(Cells(box), [&](int32_t b) {
            if (_lastFiled[b] == i) return;
            _lastFiled[b] = i;
            _entries[static_cast<size_t>(_bucketStart[b]++)] = {box, i};
        });
    }
    for (int32_t b = BucketCount; b > 0; --b) _bucketStart[b] = _bucketStart[b - 1];
    _bucketStart[0] = 0;
}

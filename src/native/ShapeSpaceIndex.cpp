#include "native/ShapeSpaceIndex.h"

#include "native/ShapeSpaceBody.h"

#include <cmath>

namespace {

// Cell coordinates are clamped to this magnitude so that far-away or non-finite points still map to a
// valid integer cell (such boxes simply overlap nothing).
constexpr float MaxCell = 268435456.0f; // 2^28

int32_t CellOf(float v, float invCellSize) {
    const float c = std::floor(v * invCellSize);
    if (!(c > -MaxCell)) return -static_cast<int32_t>(MaxCell); // also catches NaN
    if (c > MaxCell) return static_cast<int32_t>(MaxCell);
    return static_cast<int32_t>(c);
}

} // namespace

ShapeSpaceIndex::ShapeSpaceIndex(float cellSize, int32_t bucketCount)
    : _invCellSize(1.0f / cellSize), _bucketCount(bucketCount),
      _bucketStart(static_cast<size_t>(bucketCount) + 1, 0) {}

void ShapeSpaceIndex::Add(ShapeSpaceShape* shape) {
    _shapes.push_back(shape);
    _stamps.push_back(0);
    // Room for filing the shape where it is now, so that rebuilding in a pass normally allocates nothing.
    size_t cells = 0;
    ForEachBucket(Cells(shape->Box()), [&](int32_t) { ++cells; });
    _entries.reserve(_entries.capacity() + cells);
}

ShapeSpaceIndex::CellRange ShapeSpaceIndex::Cells(const ShapeSpaceBox& box) const {
    return {CellOf(box.left, _invCellSize), CellOf(box.bottom, _invCellSize), CellOf(box.right, _invCellSize),
            CellOf(box.top, _invCellSize)};
}

int32_t ShapeSpaceIndex::Bucket(int32_t cx, int32_t cy) const {
    const uint32_t h = (static_cast<uint32_t>(cx) * 73856093u) ^ (static_cast<uint32_t>(cy) * 19349663u);
    return static_cast<int32_t>(h % static_cast<uint32_t>(_bucketCount));
}

void ShapeSpaceIndex::Rebuild() {
    // Counting sort of (bucket, shape) entries: count per bucket, turn counts into starts, then fill.
    std::fill(_bucketStart.begin(), _bucketStart.end(), 0);
    const auto filed = [](const ShapeSpaceShape* shape) {
        return shape->Body()->IsActive() && shape->Box().left <= shape->Box().right;
    };
    for (const ShapeSpaceShape* shape : _shapes) {
        if (!filed(shape)) continue;
        ForEachBucket(Cells(shape->Box()), [&](int32_t b) { ++_bucketStart[b + 1]; });
    }
    for (int32_t b = 0; b < _bucketCount; ++b) _bucketStart[b + 1] += _bucketStart[b];
    _entries.resize(static_cast<size_t>(_bucketStart[_bucketCount]));

    // Fill from each bucket's start, advancing the starts as a cursor; shifting them back restores them.
    for (int32_t i = 0; i < static_cast<int32_t>(_shapes.size()); ++i) {
        if (!filed(_shapes[i])) continue;
        ForEachBucket(Cells(_shapes[i]->Box()), [&](int32_t b) { _entries[_bucketStart[b]++] = i; });
    }
    for (int32_t b = _bucketCount; b > 0; --b) _bucketStart[b] = _bucketStart[b - 1];
    _bucketStart[0] = 0;
}

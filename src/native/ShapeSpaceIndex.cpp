#include "native/ShapeSpaceIndex.h"

#include "native/ShapeSpaceBody.h"

#include <algorithm>
#include <cmath>

namespace {

// A box grown by `by` and then a little more: a point query box is p ± reach computed in floats, and the
// margin keeps every shape whose box overlaps it filed under p despite the rounding of either side.
// Relative to the coordinate for large coordinates, relative to the reach for small ones.
ShapeSpaceBox GrownForFiling(const ShapeSpaceBox& box, float by) {
    const float pad = by * 1e-3f + 1e-30f;
    const auto out = [&](float v, float sign) { return v + sign * (by + pad + std::fabs(v) * 1e-6f); };
    return {out(box.left, -1.0f), out(box.bottom, -1.0f), out(box.right, 1.0f), out(box.top, 1.0f)};
}

} // namespace

void ShapeSpaceIndex::Add(ShapeSpaceShape* shape) {
    _shapes.push_back(shape);
    _dirty = true;
}

void ShapeSpaceIndex::Update(float reach, float nearReach) {
    bool changed = _dirty || reach != _reach || nearReach != _nearReach;
    for (ShapeSpaceShape* shape : _shapes) changed |= shape->RefreshIfMoved();
    if (changed) Refile(reach, nearReach);
}

ShapeSpaceIndex::CellRange ShapeSpaceIndex::CellsUnder(const ShapeSpaceBox& grown) const {
    const auto index = [](float g, int32_t count) {
        return g <= 0.0f ? 0 : (g >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(g));
    };
    return {index(_grid.X(grown.left), _grid.columns), index(_grid.Y(grown.bottom), _grid.rows),
            index(_grid.X(grown.right), _grid.columns), index(_grid.Y(grown.top), _grid.rows)};
}

void ShapeSpaceIndex::ChooseGrid(float reach, const ShapeSpaceBox& bounds) {
    _grid.originX = bounds.left;
    _grid.originY = bounds.bottom;
    const float width = bounds.right - bounds.left, height = bounds.top - bounds.bottom;
    // Cells no smaller than the reach: finer ones would only multiply the entries of every shape.
    float cellSize = std::max({reach, std::sqrt(width) * std::sqrt(height / static_cast<float>(TargetCells)),
                               std::max(width, height) / static_cast<float>(TargetCells), 1e-20f});
    // The cell is at least a TargetCells-th of either side, so neither dimension exceeds TargetCells + 1.
    for (;;) {
        _grid.invCellSize = 1.0f / cellSize;
        _grid.columns = static_cast<int32_t>(_grid.X(bounds.right)) + 1;
        _grid.rows = static_cast<int32_t>(_grid.Y(bounds.top)) + 1;
        int64_t entries = 0;
        for (const ShapeSpaceBox& grown : _grown) {
            const CellRange r = CellsUnder(grown);
            entries += static_cast<int64_t>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
        }
        // Every shape takes at least one entry; beyond that the budget bounds the spread.
        if (entries <= EntryBudget + static_cast<int64_t>(_grown.size())) break;
        cellSize *= 2.0f;
    }
    _grid.columnLimit = static_cast<float>(_grid.columns);
    _grid.rowLimit = static_cast<float>(_grid.rows);
}

void ShapeSpaceIndex::Refile(float reach, float nearReach) {
    _dirty = false;
    _reach = reach;
    _nearReach = nearReach;
    _grown.clear();
    _filed.clear();
    constexpr float inf = 3.4028235e38f;
    ShapeSpaceBox bounds{inf, inf, -inf, -inf};
    for (int32_t i = 0; i < static_cast<int32_t>(_shapes.size()); ++i) {
        const ShapeSpaceShape& shape = *_shapes[static_cast<size_t>(i)];
        const ShapeSpaceBox& box = shape.Box();
        // An inverted or NaN box (a polygon without vertices, non-finite input) overlaps nothing.
        if (!shape.Body()->IsActive() || !(box.left <= box.right && box.bottom <= box.top)) continue;
        const ShapeSpaceBox grown = Clamped(GrownForFiling(box, reach));
        _grown.push_back(grown);
        _filed.push_back(i);
        bounds.Include({grown.left, grown.bottom});
        bounds.Include({grown.right, grown.top});
    }

    if (_filed.empty()) {
        _grid = Grid{};
        _cellStart.assign(1, 0);
        _entries.clear();
        return;
    }
    ChooseGrid(reach, bounds);

    // Counting sort of (cell, shape) entries: count per cell, turn counts into starts, then fill in shape
    // order, which keeps each cell's list in the order the shapes were added.
    const size_t cells = static_cast<size_t>(_grid.columns) * static_cast<size_t>(_grid.rows);
    _cellStart.assign(cells + 1, 0);
    _occupied.assign((cells + 63) / 64, 0);
    _near.assign((cells + 63) / 64, 0);
    const auto mark = [&](std::vector<uint64_t>& bits, const CellRange& r) {
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) {
                const size_t c = _grid.Cell(x, y);
                bits[c >> 6] |= uint64_t{1} << (c & 63);
            }
    };
    for (size_t k = 0; k < _filed.size(); ++k) {
        const CellRange r = CellsUnder(_grown[k]);
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) ++_cellStart[_grid.Cell(x, y) + 1];
        mark(_occupied, r);
        mark(_near, CellsUnder(Clamped(GrownForFiling(_shapes[static_cast<size_t>(_filed[k])]->Box(), nearReach))));
    }
    for (size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    _entries.resize(static_cast<size_t>(_cellStart[cells]));

    // Fill from each cell's start, advancing the starts as a cursor; shifting them back restores them.
    for (size_t k = 0; k < _filed.size(); ++k) {
        const CellRange r = CellsUnder(_grown[k]);
        const Entry entry{_shapes[static_cast<size_t>(_filed[k])]->Box(), _filed[k]};
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x)
                _entries[static_cast<size_t>(_cellStart[_grid.Cell(x, y)]++)] = entry;
    }
    for (size_t c = cells; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
    _grid.occupied = _occupied.data();
    _grid.near = _near.data();
}

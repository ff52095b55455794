#pragma once
// Broadphase of the shape space: a dense grid over the shapes, in which each cell lists the shapes whose
// bounding box, grown by the filing reach, covers part of the cell.
//
// Because the lists hold grown boxes, a query of a point p within any reach up to the filing reach needs
// the one cell under p: every shape whose box overlaps p ± reach has its grown box over p. A point off the
// grid, or over an empty cell (the inside of a resting pool), is done after one lookup. Within a cell the
// shapes are listed in the order they were added, so queries meet shapes in that order and never twice.
//
// The grid is re-filed only when a shape was added, a body moved or changed its active flag, or the reach
// changed; a level whose colliders stand still files once.

#include "native/ShapeSpaceBox.h"
#include "native/ShapeSpaceShape.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

class ShapeSpaceIndex {
public:
    // Where the cells lie: a small value a pass copies, so that its per-particle lookups keep it in
    // registers instead of reloading it around every call.
    struct Grid {
        float originX = 0.0f, originY = 0.0f; // world position of the lower left corner
        float invCellSize = 0.0f;             // 1 / cell size, per world unit
        int32_t columns = 0, rows = 0;        // 0 when no shape is filed
        float columnLimit = 0.0f, rowLimit = 0.0f; // columns and rows as floats
        // Bit c set when cell c (row-major) lists a shape; in `near`, when a shape's box grown by just the
        // near reach covers part of the cell.
        const uint64_t* occupied = nullptr;
        const uint64_t* near = nullptr;

        // Grid coordinates of a point before flooring; monotonic in each coordinate, so that a point
        // inside a grown box never maps to a cell outside the box's cells.
        float X(float v) const { return (v - originX) * invCellSize; }
        float Y(float v) const { return (v - originY) * invCellSize; }
        size_t Cell(int32_t x, int32_t y) const {
            return static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x);
        }
        // The cell under p when it lists any shape, else -1 (p off the grid, NaN, or over an empty cell).
        int32_t OccupiedCellAt(FluidVec2 p) const { return CellAt(p, occupied); }
        // The same for queries of up to the near reach.
        int32_t NearCellAt(FluidVec2 p) const { return CellAt(p, near); }

    private:
        int32_t CellAt(FluidVec2 p, const uint64_t* bits) const {
            const float gx = X(p.x), gy = Y(p.y);
            if (!(gx >= 0.0f && gx < columnLimit && gy >= 0.0f && gy < rowLimit)) return -1;
            const size_t cell = Cell(static_cast<int32_t>(gx), static_cast<int32_t>(gy));
            return ((bits[cell >> 6] >> (cell & 63)) & 1u) != 0 ? static_cast<int32_t>(cell) : -1;
        }
    };

    void Add(ShapeSpaceShape* shape);

    // Refreshes the world form of every shape whose body moved since its last refresh, and re-files the
    // shapes of active bodies for queries of up to `reach` world units when anything changed; cells for
    // queries of up to `nearReach` (at most `reach`) are marked apart, so that the many queries of the
    // shorter reach skip the cells only the longer one needs. Shapes of inactive bodies are left out, so
    // no query sees them until their body is active again.
    void Update(float reach, float nearReach);

    // Valid until the next Update.
    const Grid& Cells() const { return _grid; }

    // Calls visit(shape), in the order the shapes were added, for every filed shape whose box overlaps
    // p ± reach; reach must not exceed the reach of the last Update. `cell` is the occupied cell under p
    // (Grid::OccupiedCellAt, >= 0, or Grid::NearCellAt when reach is at most the near reach).
    template <typename Visit> void VisitAround(int32_t cell, FluidVec2 p, float reach, Visit&& visit) const;

private:
    // A filed shape with a copy of its box, so that scanning a cell reads memory in order.
    struct Entry {
        ShapeSpaceBox box;
        int32_t shape; // position in _shapes
    };
    // Cells x0..x1, y0..y1 (inclusive) under a shape's grown box.
    struct CellRange {
        int32_t x0, y0, x1, y1;
    };

    // Boxes are clamped to this magnitude so that huge or infinite ones still give a finite grid. A query
    // point beyond it lies off the grid: it could only meet shapes that reach as far themselves.
    static constexpr float MaxCoordinate = 1e37f;
    // The grid aims at about this many cells, and the cell size doubles while the shapes would make more
    // than this many entries: both bound the cost of re-filing when bodies move.
    static constexpr int32_t TargetCells = 8192;
    static constexpr int64_t EntryBudget = 16384;

    static float Clamped(float v) { return std::max(std::min(v, MaxCoordinate), -MaxCoordinate); }
    static ShapeSpaceBox Clamped(const ShapeSpaceBox& b) {
        return {Clamped(b.left), Clamped(b.bottom), Clamped(b.right), Clamped(b.top)};
    }

    void Refile(float reach, float nearReach);
    // Chooses the cell size and the grid dimensions from the grown boxes in _grown.
    void ChooseGrid(float reach, const ShapeSpaceBox& bounds);
    CellRange CellsUnder(const ShapeSpaceBox& grown) const;

    std::vector<ShapeSpaceShape*> _shapes; // in the order added
    bool _dirty = false;                   // a shape was added since the last filing
    float _reach = -1.0f;                  // reaches of the last filing; none yet
    float _nearReach = -1.0f;

    Grid _grid;
    // Cell c holds _entries[_cellStart[c] .. _cellStart[c + 1]).
    std::vector<int32_t> _cellStart{0};
    std::vector<Entry> _entries;
    // Most queries come from the inside of the liquid, over empty cells: a bit per cell answers them
    // from a table small enough to stay in the first-level cache beside the streamed particles.
    std::vector<uint64_t> _occupied;
    std::vector<uint64_t> _near;
    // Filing scratch, kept for reuse: grown boxes of the filed shapes and their positions in _shapes.
    std::vector<ShapeSpaceBox> _grown;
    std::vector<int32_t> _filed;
};

template <typename Visit>
void ShapeSpaceIndex::VisitAround(int32_t cell, FluidVec2 p, float reach, Visit&& visit) const {
    assert(!(reach > _reach));
    const ShapeSpaceBox box = ShapeSpaceBox::Around(p, reach);
    const size_t c = static_cast<size_t>(cell);
    for (int32_t e = _cellStart[c], end = _cellStart[c + 1]; e < end; ++e) {
        const Entry& entry = _entries[static_cast<size_t>(e)];
        if (entry.box.Overlaps(box)) visit(*_shapes[static_cast<size_t>(entry.shape)]);
    }
}

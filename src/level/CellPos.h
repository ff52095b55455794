#pragma once

/// A cell of the checkpoint grid.
struct CellPos {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const CellPos&) const = default;
};

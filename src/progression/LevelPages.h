#pragma once

/// How the level list lays levels out on pages of equal size.
class LevelPages {
public:
    /// ⌈levels ÷ cellsPerPage⌉: 45 levels at 20 a page make 3 pages, 40 exactly 2.
    static int PageCount(int levels, int cellsPerPage);
    /// Cells kept on page `page`; the rest of the template's cells are removed.
    static int CellsOnPage(int page, int levels, int cellsPerPage);
    /// 0-based level index of cell `cell` on page `page`.
    static int LevelIndex(int page, int cell, int cellsPerPage) { return page * cellsPerPage + cell; }
    /// The page holding the level at 0-based `levelIndex`; page 0 for no level (−1).
    static int PageOfLevel(int levelIndex, int cellsPerPage);
};

/*
 * Page arithmetic for the level list, rounding up for the page count and down for a level's page.
 */
#include "progression/LevelPages.h"
#include <algorithm>

int LevelPages::PageCount(int levels, int cellsPerPage) {
    if (levels <= 0 || cellsPerPage <= 0) return 0;
    return (levels + cellsPerPage - 1) / cellsPerPage;
}

int LevelPages::CellsOnPage(int page, int levels, int cellsPerPage) {
    // With 45 levels at 20 a page, page 2 keeps 5 cells, and page 3 would get -15, clamped to 0.
    return std::clamp(levels - page * cellsPerPage, 0, cellsPerPage);
}

int LevelPages::PageOfLevel(int levelIndex, int cellsPerPage) {
    if (levelIndex < 0 || cellsPerPage <= 0) return 0;
    return levelIndex / cellsPerPage;
}

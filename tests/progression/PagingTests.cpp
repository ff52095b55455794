#include <gtest/gtest.h>
#include "progression/LevelPages.h"
#include "progression/PagerSnap.h"

namespace {

TEST(PagerSnap, QuickSwipeMovesOnePageSlowDragPastHalfAPageTurnsIt) {
    // Pages 540 units wide.
    struct Case { int current, pages; float beginX, endX, seconds; int page; };
    const Case cases[] = {
        {1, 4, 0, -200, 1.5f, 1},   // slow drag short of half a page: back
        {1, 4, 0, -350, 1.5f, 2},   // slow drag past half a page: next page
        {1, 4, 0, 350, 1.5f, 0},    // and back the other way
        {1, 4, 0, -260, 3.0f, 1},   // just short of half
        {0, 4, 0, -900, 2.0f, 2},   // nearly two pages: the nearest page
        {3, 4, 0, -350, 1.5f, 3},   // past the last page
        {1, 4, 0, -200, 0.3f, 2},   // quick swipe left: next page
        {1, 4, 0, 200, 0.3f, 0},    // quick swipe right: previous page
        {1, 4, 0, -8, 0.1f, 1},     // too short to count
        {3, 4, 0, -200, 0.3f, 3},   // past the last page
        {0, 4, 0, 200, 0.3f, 0},    // before the first
        {0, 1, 0, -200, 0.3f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagerSnap::PageAfterDrag(c.current, c.pages, c.beginX, c.endX, c.seconds, 540), c.page)
            << c.current << " " << c.endX << " " << c.seconds;
}

// The first step covers a quarter of 540, which is 135. After 21 steps about 1.28 is left and
// after 22 about 0.96, below 1, so x is set to the target.
TEST(PagerSnap, ApproachCoversAQuarterPerFrameAndLandsExactly) {
    float x = 0;
    EXPECT_FALSE(PagerSnap::Step(x, -540, 0.25f));
    EXPECT_FLOAT_EQ(x, -135);
    int frames = 1;
    while (!PagerSnap::Step(x, -540, 0.25f)) ++frames;
    EXPECT_EQ(x, -540);
    // The loop does not count the step that returns true, hence the added one.
    EXPECT_EQ(frames + 1, 22);  // 540 · 0.75^n < 1 after 22 frames
}

TEST(LevelPages, PagesOfTwentyLevels) {
    EXPECT_EQ(LevelPages::PageCount(45, 20), 3);
    EXPECT_EQ(LevelPages::CellsOnPage(2, 45, 20), 5);
    EXPECT_EQ(LevelPages::CellsOnPage(0, 45, 20), 20);
    EXPECT_EQ(LevelPages::PageCount(40, 20), 2);
    EXPECT_EQ(LevelPages::CellsOnPage(1, 40, 20), 20);
    EXPECT_EQ(LevelPages::CellsOnPage(2, 40, 20), 0);
    EXPECT_EQ(LevelPages::PageCount(0, 20), 0);
    EXPECT_EQ(LevelPages::PageOfLevel(26, 20), 1) << "level 27 opens page 2";
    EXPECT_EQ(LevelPages::PageOfLevel(19, 20), 0);
    EXPECT_EQ(LevelPages::PageOfLevel(-1, 20), 0);
    // Page 1, cell 6: 1 * 20 + 6 = 26, the inverse of PageOfLevel(26, 20).
    EXPECT_EQ(LevelPages::LevelIndex(1, 6, 20), 26);
}

}  // namespace

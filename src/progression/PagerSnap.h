#pragma once

/// The paged scroll view's snapping rules, apart from the widgets.
class PagerSnap {
public:
    static constexpr float kQuickSwipeSeconds = 1.0f;
    static constexpr float kLeastSwipeUnits = 10.0f;

    /// The page a drag ends on (forward when the content moved left, `beginX` > `endX`), clamped to the
    /// pages: a drag past half a page (`pageWidth`, the same units) lands on the page nearest to where it
    /// was let go, whatever its speed; a shorter one moves one page when it took less than 1 s and covered
    /// more than 10 units (a flick), else falls back to `current`.
    static int PageAfterDrag(int current, int pageCount, float beginX, float endX, float seconds, float pageWidth);
    /// One frame of the approach: `x` moves by `speedK` of what is left; true (and `x` = `target`) once it is
    /// within 1 unit. The approach is per frame, not per second.
    static bool Step(float& x, float target, float speedK);
};

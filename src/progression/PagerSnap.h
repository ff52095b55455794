#pragma once

/// The paged scroll view's snapping rules, apart from the widgets.
class PagerSnap {
public:
    static constexpr float kQuickSwipeSeconds = 1.0f;
    static constexpr float kLeastSwipeUnits = 10.0f;

    /// The page a drag ends on: a drag shorter than 1 s and longer than 10 units moves one page (forward when
    /// the content moved left, `beginX` > `endX`), clamped to the pages; anything else falls back to `current`.
    static int PageAfterDrag(int current, int pageCount, float beginX, float endX, float seconds);
    /// One frame of the approach: `x` moves by `speedK` of what is left; true (and `x` = `target`) once it is
    /// within 1 unit. The approach is per frame, not per second.
    static bool Step(float& x, float target, float speedK);
};

/*
 * Picks the page a drag settles on and eases the scroll position towards a target frame by frame.
 */
#include "progression/PagerSnap.h"
#include <algorithm>
#include <cmath>

int PagerSnap::PageAfterDrag(int current, int pageCount, float beginX, float endX, float seconds, float pageWidth) {
    float d = beginX - endX;
    int page = current;
    if (pageWidth > 0 && std::fabs(d) > pageWidth / 2) page += (int)std::lround(d / pageWidth);
    else if (seconds < kQuickSwipeSeconds && std::fabs(d) > kLeastSwipeUnits) page += d > 0 ? 1 : -1;
    // The inner max keeps the upper bound at 0 when there are no pages, since clamp needs low <=
    // high.
    return std::clamp(page, 0, std::max(pageCount - 1, 0));
}

bool PagerSnap::Step(float& x, float target, float speedK) {
    float next = x + (target - x) * speedK;
    if (std::fabs(next - target) < 1.0f) {
        x = target;
        return true;
    }
    x = next;
    return false;
}

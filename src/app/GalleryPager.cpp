/*
 * Turns the end of a drag into a page choice, clamps it to the pages that exist and tweens the
 * content there.
 */
#include "app/GalleryPager.h"
#include <algorithm>
#include <cmath>
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

void GalleryPager::OnEndDrag(const PointerEventData&) {
    if (!content || pageWidth <= 0 || pageCount <= 0) return;
    float x = content->anchoredPosition().x;
    // With pages 500 wide and page 1 showing, x = -545 still rounds to page 1, but it is 45 past
    // that page's rest position, so the flick rule below picks page 2.
    int nearest = (int)std::lround(-x / pageWidth);
    // A flick moves one page even when it did not get halfway.
    if (nearest == _page && std::fabs(x + _page * pageWidth) > 40) nearest += x < -_page * pageWidth ? 1 : -1;
    _page = std::clamp(nearest, 0, pageCount - 1);
    RectTransform* c = content;
    // The content is the tween's id, so this stops a glide from an earlier drag that would go on
    // writing the same position.
    Tween::Kill(c);
    Tween::To<Vec2>([c] { return c->anchoredPosition(); }, [c](Vec2 p) { c->SetAnchoredPosition(p); }, Vec2{-_page * pageWidth, 0}, 0.3f)
        .SetEase(Ease::OutCubic)
        .SetId(c)
        .SetLink(c->gameObject());
}

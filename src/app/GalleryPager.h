#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/IPointerHandler.h"

class RectTransform;

/// The gallery's pages: when a drag of its scroll view ends, the content glides to the nearest page, or
/// to the next one after a flick.
class GalleryPager : public ComponentOf<GalleryPager>, public IPointerHandler {
public:
    RectTransform* content = nullptr;
    float pageWidth = 0;
    int pageCount = 0;

    int page() const { return _page; }
    void OnEndDrag(const PointerEventData& e) override;

private:
    int _page = 0;
};

#pragma once
#include <functional>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/IPointerHandler.h"

class Image;
class RectTransform;

/// A horizontal scroll view of full-width pages that snap into place, with a row of page dots: a quick
/// swipe moves one page, a drag past half a page turns it at any speed, a shorter slow one falls back. It sits on the view's object; the view's first child is
/// the content, whose children are the pages; `pager` holds one dot per page. The view scrolls freely
/// (no end stops, no inertia) while dragged; the snap takes it to a page. A tap on a dot goes to its page.
class ScrollPager : public ComponentOf<ScrollPager>, public IPointerHandler {
public:
    struct GoToPageEventArgs {
        int PageIndex = 0;
        RectTransform* Page = nullptr;
    };
    using PageListener = std::function<void(const GoToPageEventArgs&)>;

    float speedK = 0.25f;
    Transform* pager = nullptr;
    ColorF activePageColor{1, 1, 1, 1};
    ColorF inactivePageColor{1, 1, 1, 0.35f};
    /// Distance between the centres of neighbouring dots, canvas units; the row is centred on the pager.
    float dotSpacing = 30;

    void GotoPage(int index, bool animate);
    void DisablePage(int index);
    void AddNewPagerPage();
    /// Takes the content's pages and the dots again (after pages were added to the content).
    void RebuildPages();
    void AddGotoPageListener(PageListener listener) { _onGotoPage.push_back(std::move(listener)); }

    int currentPage() const { return _currentPageIdx; }
    int pageCount() const { return (int)_pages.size(); }
    const std::vector<RectTransform*>& pages() const { return _pages; }
    RectTransform* content() const { return _scrollerContent; }
    bool snapping() const { return _gotoPage != nullptr; }

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Start() override { SetUp(); }
    void Update() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void SetUp();
    /// Places the pages side by side, one view width apart.
    void LayOutPages();
    void PaintDots();
    void ListenToDot(Image* dot);
    float PageX(int index) const;
    float CanvasUnitsPerPixel() const;
    void SetContentX(float x);

    bool _setUp = false;
    std::vector<RectTransform*> _pages;
    std::vector<Image*> _pagerPages;
    std::vector<Image*> _listenedDots;
    RectTransform* _scrollerContent = nullptr;
    RectTransform* _view = nullptr;
    RectTransform* _gotoPage = nullptr;
    int _currentPageIdx = 0;
    float _laidOutWidth = -1;
    Vec2 beginDragScrollerPos;
    float beginDragTime = 0;
    std::vector<PageListener> _onGotoPage;
};

/*
 * Moves a strip of pages sideways under a fixed view by changing only the content's x. SetUp
 * collects pages and dots once, and LayOutPages places them for the current view width. A drag
 * moves the content directly; letting go picks a page through PagerSnap, and GotoPage stores it as
 * the target that Update steps towards. A null _gotoPage means no snap is running.
 */
#include "screens/ScrollPager.h"
#include <algorithm>
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/PagerSnap.h"

void ScrollPager::ReadFields(FieldReader& f) {
    f.Read("speedK", speedK);
    f.ReadRef("pager", pager);
    f.Read("activePageColor", activePageColor);
    f.Read("inactivePageColor", inactivePageColor);
    f.Read("dotSpacing", dotSpacing);
}

void ScrollPager::RemapReferences(const CloneMap& map) { Remap(pager, map); }

// GotoPage, DisablePage and AddNewPagerPage call this too, so they work before Start. The flag is
// set even if the view has no content yet; pages added later need RebuildPages.
void ScrollPager::SetUp() {
    if (_setUp) return;
    _setUp = true;
    _view = GetComponent<RectTransform>();
    if (transform()->childCount() == 0) return;
    _scrollerContent = transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    if (!_scrollerContent) return;
    _scrollerContent->SetAnchors({0, 0}, {1, 1});
    // With the pivot at the left edge, content x 0 shows the first page and minus a page's x shows
    // that page.
    _scrollerContent->SetPivot({0, _scrollerContent->pivot().y});
    for (Transform* child : _scrollerContent->transform()->children()) {
        // Children without a RectTransform are skipped, so a page index is not always a child
        // index. The rest are switched on, including pages DisablePage had hidden.
        if (auto* page = child->gameObject()->GetComponent<RectTransform>()) {
            child->gameObject()->SetActive(true);
            _pages.push_back(page);
        }
    }
    if (pager)
        for (Transform* dot : pager->children())
            if (auto* image = dot->gameObject()->GetComponent<Image>()) {
                _pagerPages.push_back(image);
                ListenToDot(image);
            }
    LayOutPages();
}

void ScrollPager::LayOutPages() {
    float width = _view ? _view->rect().width : 0;
    _laidOutWidth = width;
    for (int i = 0; i < (int)_pages.size(); ++i) {
        RectTransform* page = _pages[i];
        page->SetAnchors({0, 0}, {0, 1});
        page->SetPivot({0, 0.5f});
        page->SetSizeDelta({width, 0});
        page->SetAnchoredPosition({i * width, 0});
    }
    int dots = (int)_pagerPages.size();
    // Centres the row on the pager: three dots at spacing 30 stand at -30, 0 and 30, two at -15
    // and 15.
    for (int i = 0; i < dots; ++i)
        if (auto* rect = _pagerPages[i]->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({(i - (dots - 1) * 0.5f) * dotSpacing, rect->anchoredPosition().y});
    // Dots show the open page from the start, not only after the first page turn.
    PaintDots();
}

// A dot looks like a control, so it is one. Its page is looked up at the tap, as disabling a page moves
// the later dots down one index.
void ScrollPager::ListenToDot(Image* dot) {
    // RebuildPages collects the same dots again; without this list each rebuild would add a second
    // listener and one tap would turn the page twice.
    if (std::find(_listenedDots.begin(), _listenedDots.end(), dot) != _listenedDots.end()) return;
    _listenedDots.push_back(dot);
    dot->raycastTarget = true;
    Button* button = dot->GetComponent<Button>();
    if (!button) button = dot->gameObject()->AddComponent<Button>();
    button->AddListener([this, dot] {
        auto at = std::find(_pagerPages.begin(), _pagerPages.end(), dot);
        if (at != _pagerPages.end()) GotoPage((int)(at - _pagerPages.begin()), true);
    });
}

void ScrollPager::PaintDots() {
    for (int i = 0; i < (int)_pagerPages.size(); ++i)
        _pagerPages[i]->color = i == _currentPageIdx ? activePageColor : inactivePageColor;
}

float ScrollPager::PageX(int index) const { return _pages[index]->anchoredPosition().x; }

void ScrollPager::SetContentX(float x) {
    Vec2 p = _scrollerContent->anchoredPosition();
    _scrollerContent->SetAnchoredPosition({x, p.y});
}

// Pointer deltas are in pixels: at scale factor 2, a 10 pixel drag moves the content 5 units.
// Without a canvas or a positive scale the ratio is 1.
float ScrollPager::CanvasUnitsPerPixel() const {
    Canvas* canvas = _view ? _view->canvas() : nullptr;
    float scale = canvas ? canvas->scaleFactor() : 1;
    return scale > 0 ? 1 / scale : 1;
}

void ScrollPager::GotoPage(int index, bool animate) {
    SetUp();
    if (index < 0 || index >= (int)_pages.size() || !_scrollerContent) return;
    if (animate) {
        _gotoPage = _pages[index];
    } else {
        _gotoPage = nullptr;
        SetContentX(-PageX(index));
    }
    // The index, the dots and the listeners change at once, even while the content is still
    // sliding. Listeners also hear a drag that falls back to the same page.
    _currentPageIdx = index;
    PaintDots();
    GoToPageEventArgs args{index, _pages[index]};
    for (auto& listener : _onGotoPage) listener(args);
}

void ScrollPager::DisablePage(int index) {
    SetUp();
    if (index < 0 || index >= (int)_pages.size()) return;
    _pages[index]->gameObject()->SetActive(false);
    _pages.erase(_pages.begin() + index);
    if (index < (int)_pagerPages.size()) {
        _pagerPages[index]->gameObject()->SetActive(false);
        _pagerPages.erase(_pagerPages.begin() + index);
    }
    // Keeps the index in range: with the last of three pages open, removing it moves the index
    // from 2 to 1. With no pages left it is 0.
    _currentPageIdx = std::min(_currentPageIdx, std::max((int)_pages.size() - 1, 0));
    LayOutPages();
}

void ScrollPager::RebuildPages() {
    _setUp = false;
    _pages.clear();
    _pagerPages.clear();
    SetUp();
}

void ScrollPager::AddNewPagerPage() {
    SetUp();
    if (!pager || _pagerPages.empty()) return;
    GameObject* dot = GameObject::Instantiate(*_pagerPages.front()->gameObject(), pager);
    _pagerPages.push_back(dot->GetComponent<Image>());
    ListenToDot(_pagerPages.back());
}

void ScrollPager::OnBeginDrag(const PointerEventData& e) {
    if (!_scrollerContent) return;
    // Grabbing the content cancels a running snap, which would otherwise pull against the finger.
    _gotoPage = nullptr;
    beginDragScrollerPos = _scrollerContent->anchoredPosition();
    beginDragTime = e.time;
}

void ScrollPager::OnDrag(const PointerEventData& e) {
    if (!_scrollerContent) return;
    SetContentX(_scrollerContent->anchoredPosition().x + e.delta.x * CanvasUnitsPerPixel());
}

void ScrollPager::OnEndDrag(const PointerEventData& e) {
    if (!_scrollerContent) return;
    int page = PagerSnap::PageAfterDrag(_currentPageIdx, (int)_pages.size(), beginDragScrollerPos.x,
                                        _scrollerContent->anchoredPosition().x, e.time - beginDragTime, _laidOutWidth);
    GotoPage(page, true);
}

void ScrollPager::Update() {
    if (!_scrollerContent) return;
    // After a resize the pages have new positions. A resting view jumps to its page, for example
    // page 2 from -800 to -1000 as the width goes from 400 to 500; a running snap reads its
    // target's new position below.
    if (_view && _view->rect().width != _laidOutWidth) {
        LayOutPages();
        if (!_gotoPage && !_pages.empty()) SetContentX(-PageX(_currentPageIdx));
    }
    if (!_gotoPage) return;
    float x = _scrollerContent->anchoredPosition().x;
    // Step advances x and returns true when the snap is finished; x is written back either way, so
    // the final position is kept.
    if (PagerSnap::Step(x, -_gotoPage->anchoredPosition().x, speedK)) _gotoPage = nullptr;
    SetContentX(x);
}

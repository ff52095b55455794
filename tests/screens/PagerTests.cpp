/*
 * Tests how the customise screen's pager turns pages by swipe, dot and direct jump. The set-up
 * opens the screen and attaches a listener that writes each page index it is told of into a shared
 * list, which tests clear when earlier events would get in the way. A page counts as reached when
 * the pager names it and the content has moved by the opposite of that page's own position.
 */
#include "ScreenTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/CustomizeScreen.h"
#include "screens/ScrollPager.h"

namespace {

class Pager : public ScreenTest {
protected:
    ScrollPager* pager = nullptr;
    std::vector<int> events;
    void SetUp() override {
        ScreenTest::SetUp();
        CustomizeScreen::Instance->Show();
        Frames(1);
        pager = CustomizeScreen::Instance->pages;
        pager->AddGotoPageListener([this](const ScrollPager::GoToPageEventArgs& e) { events.push_back(e.PageIndex); });
    }
    // Plays a whole drag by calling the three handlers in turn. The frames assume 60 a second, the
    // full distance arrives in one move, and the end time is set by hand, so speed depends on the
    // arguments. The last 40 frames let the content settle on its page.
    void Drag(float dxPixels, float seconds) {
        PointerEventData e;
        e.time = Time::time;
        pager->OnBeginDrag(e);
        Frames((int)(seconds * 60));
        e.delta = {dxPixels, 0};
        pager->OnDrag(e);
        e.time = e.time + seconds;
        pager->OnEndDrag(e);
        Frames(40);
    }
    float ContentX() const { return pager->content()->anchoredPosition().x; }
    float PageX(int i) const { return pager->pages()[i]->anchoredPosition().x; }
};

TEST_F(Pager, QuickSwipeMovesOnePageSlowDragFallsBack) {
    // 200 pixels are less than half of the 540-pixel page, so distance alone does not turn it.
    // Over 1.5 s the drag falls back; the same distance in 0.3 s counts as a swipe.
    Drag(-200, 1.5f);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), -PageX(0));
    Drag(-200, 0.3f);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -PageX(1));
    EXPECT_TRUE(Shown("CustomizeScreen/Actions/Chests")) << "the page's action bar follows";
    EXPECT_FALSE(Shown("CustomizeScreen/Actions/Coins"));
    // The drag that fell back also raised an event, for page 0.
    EXPECT_EQ(events, (std::vector<int>{0, 1}));
    // A slow drag of 350 pixels over 1.5 s on a 540-pixel page is past half of it: the page turns.
    Drag(-350, 1.5f);
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_FLOAT_EQ(ContentX(), -PageX(2));
    // A dot goes to its page.
    ASSERT_TRUE(Press("CustomizeScreen/Dots/Dot0"));
    Frames(40);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), -PageX(0));
}

TEST_F(Pager, PastTheLastPageStaysThereAndStillRaisesTheEvent) {
    pager->GotoPage(3, false);
    events.clear();
    // Page 3 is the last of four, so there is nothing further to swipe to.
    Drag(-200, 0.3f);
    EXPECT_EQ(pager->currentPage(), 3);
    EXPECT_EQ(events, std::vector<int>{3});
}

TEST_F(Pager, DisabledPageCannotBeReachedAndJumpsAreImmediate) {
    pager->DisablePage(3);
    events.clear();
    pager->GotoPage(3, false);
    // A jump to a disabled page is dropped silently: no event is raised.
    EXPECT_TRUE(events.empty());
    pager->GotoPage(2, false);
    EXPECT_EQ(events, std::vector<int>{2});
    EXPECT_FLOAT_EQ(ContentX(), -PageX(2)) << "without animation the content is there at once";
    EXPECT_FALSE(pager->snapping());
}

TEST_F(Pager, TheDotsShowTheOpenPageBeforeAnyTurnAndAfterAPageGoes) {
    // Gives one flag per visible dot, true for the active colour. Hidden dots are skipped, so the
    // list shortens when a page is disabled.
    auto lit = [this] {
        std::vector<bool> out;
        for (Transform* dot : pager->pager->children())
            if (dot->gameObject()->activeSelf()) out.push_back(dot->gameObject()->GetComponent<Image>()->color == pager->activePageColor);
        return out;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false}));
    pager->GotoPage(3, false);
    pager->DisablePage(3);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true})) << "the open page went: the last one left is open";
}

}  // namespace

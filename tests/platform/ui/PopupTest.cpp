/*
 * Plays a popup's opening and closing frame by frame and checks scale, overlay alpha, activity and
 * the close callback at chosen frames. SetUp builds an inactive popup whose Image is the overlay
 * and whose child holds the content. The tween system must be installed before Open, since the
 * frames run by the test drive the animation. The last part interrupts a closing popup with a new
 * Open.
 */
#include "UiTest.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"

class PopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Tween::Init();
        Tween::Clear();
        Tween::Install();
        Canvas* canvas = MakeCanvas();
        RectTransform* root = MakeRect(canvas, "Popup", {}, {540, 960});
        overlay = root->gameObject()->AddComponent<Image>();
        // The fade must end at this alpha again, also after an interrupted close.
        overlay->color = {0, 0, 0, 0.6f};
        content = MakeRect(root, "Content", {}, {400, 300})->transform();
        // Deactivated before Popup is added, so the component starts out on a hidden object.
        root->gameObject()->SetActive(false);
        popup = root->gameObject()->AddComponent<Popup>();
    }
    void TearDown() override {
        Tween::Clear();
        UiTest::TearDown();
    }
    Image* overlay = nullptr;
    Transform* content = nullptr;
    Popup* popup = nullptr;
};

TEST_F(PopupTest, OpensWithABackEaseAndAFadeAndClosesTheOtherWay) {
    popup->Open();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(content->localScale().x, 0);
    EXPECT_EQ(overlay->color.a, 0);
    float peak = 0;
    // The tweens' clocks start on the frame after the call (it came between frames): one frame more.
    for (int i = 0; i < 31; ++i) {
        Frames(1);
        peak = std::max(peak, content->localScale().x);
        // Index 12 is the thirteenth frame: one for the clock to start, then twelve at 1/60 s.
        if (i == 12) {
            EXPECT_NEAR(overlay->color.a, 0.6f, 1e-4f) << "faded in after 0.2 s";
        }
    }
    EXPECT_GT(peak, 1.05f) << "overshoots";
    EXPECT_LT(peak, 1.15f);
    EXPECT_NEAR(content->localScale().x, 1, 1e-5f) << "settled after 0.5 s";

    int closed = 0;
    popup->Close([&] { ++closed; });
    Frames(15);
    EXPECT_EQ(closed, 0);
    EXPECT_NEAR(overlay->color.a, 0, 1e-4f);
    // Fifteen frames leave the callback waiting and the sixteenth fires it: one starting frame
    // plus 0.25 s.
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    Frames(30);
    EXPECT_EQ(closed, 1);

    // Opening again while it closes wins: no hiding afterwards.
    popup->Open();
    Frames(5);
    popup->Close([&] { ++closed; });
    Frames(5);
    popup->Open();
    // Long enough for the abandoned close to have finished, so a callback or a hide left over from
    // it would show here.
    Frames(40);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_NEAR(overlay->color.a, 0.6f, 1e-4f);
}

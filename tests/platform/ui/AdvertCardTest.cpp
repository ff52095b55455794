#include <optional>
#include "UiRenderFixture.h"
#include "platform/kit/AdvertCard.h"
#include "platform/kit/KitSettings.h"
#include "platform/kit/LocalKit.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/RecordedInput.h"
#include "platform/ui/FontAtlas.h"

namespace {
using Kind = PointerEvent::Kind;

// The cards themselves, with the pacing's first free levels out of the way.
KitSettings FreeOfPacing() {
    KitSettings settings;
    settings.pacing.freeLevels = 0;
    return settings;
}

LocalKit MakeKit() {
    LocalKit kit({"/nonexistent/remote.json", "/nonexistent/override.json", "/nonexistent/en.json", ""}, FreeOfPacing());
    kit.SetAdvertsOnScreen(true);
    return kit;
}

// The screen rectangle of the loaded object of that name (inactive ones too); empty when there is none.
Rect RectOf(const char* name) {
    GameObject* o = nullptr;
    GameObject::ForEachLoadedObject(true, [&](const GameObject& g) {
        if (g.name == name) o = const_cast<GameObject*>(&g);
    });
    // The centre of this empty rectangle is at x = -1, which is why the tests read a negative x as
    // "the card is gone" and a positive one as "it is there".
    return o ? o->GetComponent<RectTransform>()->screenRect() : Rect{-1, -1, 0, 0};
}
Vec2 CentreOf(const char* name) { return RectOf(name).center(); }
} // namespace

class AdvertCardTest : public UiTest {
protected:
    /// Taps `at` on the given frames (counted from now), through a recorded stream, and runs `frames` frames.
    void Play(Vec2 at, std::vector<int> tapFrames, int frames) {
        std::vector<RecordedInput::Event> events;
        for (int f : tapFrames) {
            // A tap takes two frames. With the frame count at 1 and f = 200, the press comes on
            // frame 201 and the release on 202, so the run has to last at least f + 1 frames for
            // the release to arrive.
            events.push_back({Time::frameCount + f, {Kind::Press, at}});
            events.push_back({Time::frameCount + f + 1, {Kind::Release, at}});
        }
        RecordedInput input(std::move(events));
        App::Instance().SetInputSource(&input);
        Frames(frames);
        // The stream is a local of this function, so the engine has to let go of it before
        // returning.
        App::Instance().SetInputSource(nullptr);
    }
};

TEST_F(AdvertCardTest, ARewardedCardGrantsAfterItsCountdownAndDeclinesWhenClosedEarly) {
    LocalKit kit = MakeKit();
    std::vector<bool> answers;
    kit.ShowRewarded("ad_rewarded_skip", [&](bool r) { answers.push_back(r); });
    Frames(1);
    Vec2 close = CentreOf("AdvertClose");
    ASSERT_GT(close.x, 0);
    Play(close, {200}, 210);  // 3.3 s in
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_LT(CentreOf("AdvertClose").x, 0) << "the card is gone";

    kit.ShowRewarded("ad_rewarded_coins_x5", [&](bool r) { answers.push_back(r); });
    Frames(1);
    // The position found on the first card is used again for this one.
    Play(close, {60}, 70);  // 1 s in
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Five more seconds, longer than the wait before the first card's tap, would bring out a late
    // second answer.
    Frames(300);
    EXPECT_EQ(answers.size(), 2u) << "each answer comes once";
}

TEST_F(AdvertCardTest, AnInterstitialClosesOnlyAfterTwoSecondsAndTakesEveryTouch) {
    LocalKit kit = MakeKit();
    int world = 0;
    EventSystem::SetWorldHandler([&](const PointerEvent&) { ++world; });
    EXPECT_TRUE(kit.ShowInterstitial("ad_interstitial_default"));
    Frames(1);
    Vec2 close = CentreOf("AdvertClose");
    Play(close, {30, 90}, 100);
    EXPECT_GT(CentreOf("AdvertClose").x, 0) << "a tap at 0.5 s and one at 1.5 s do not close it";
    Play({20, 20}, {5}, 10);
    EXPECT_EQ(world, 0) << "the card covers the level";
    // The waits add up: 1 + 100 + 10 frames have passed, and 30 more make 141, or 2.35 s.
    Play(close, {30}, 40);  // 2.3 s in
    EXPECT_LT(CentreOf("AdvertClose").x, 0);
}

TEST_F(AdvertCardTest, TheBannerIsOneStripAlongTheBottom) {
    LocalKit kit = MakeKit();
    kit.ShowBanner();
    kit.ShowBanner();
    Frames(1);
    int strips = 0;
    GameObject::ForEachLoadedObject(true, [&](const GameObject& g) { strips += g.name == "AdvertBanner"; });
    EXPECT_EQ(strips, 1);
    Rect strip = AdvertCard::banner()->transform()->Find("Strip")->gameObject()->GetComponent<RectTransform>()->screenRect();
    // Screen y grows upwards, so a strip along the bottom has a small y.
    EXPECT_LT(strip.y, 20);
    EXPECT_GT(strip.width, 480);
    EXPECT_LT(strip.height, 100);
}

class AdvertCardRenderTest : public UiRenderFixture {};

TEST_F(AdvertCardRenderTest, TheRewardedCardDrawsItsPanelOverADarkenedScreen) {
    if (!FontAtlas::Get(FontAtlas::DefaultFontPath(), 32)) GTEST_SKIP() << "no font";
    LocalKit kit = MakeKit();
    kit.ShowRewarded("ad_rewarded_skip", nullptr);
    kit.ShowBanner();
    Frames(2);
    if (const char* dump = std::getenv("POURLINE_ADVERT_DUMP")) Screenshot::Write(dump);
    auto px = ReadScreen();
    Rect card = RectOf("Card");
    ASSERT_GT(card.width, 0);
    Rect aboveBanner{0, 100, (float)kWidth, (float)kHeight - 100};
    auto cream = [](Rgba p) { return p.r > 240 && p.g > 235 && p.b > 225; };
    EXPECT_GT(Count(px, card, true, cream), (int)(card.width * card.height * 0.3f)) << "the card's face";
    // The second count covers the bottom 100 rows, where the banner lies. Taking it away leaves
    // the cream pixels that are above the banner and outside the card.
    EXPECT_EQ(Count(px, card, false, cream) - Count(px, aboveBanner, false, cream), 0) << "nothing of it outside (but the banner's label)";
}

TEST_F(AdvertCardRenderTest, TheInterstitialShowsItsCloseControlAfterTwoSeconds) {
    if (!FontAtlas::Get(FontAtlas::DefaultFontPath(), 32)) GTEST_SKIP() << "no font";
    LocalKit kit = MakeKit();
    ASSERT_TRUE(kit.ShowInterstitial("ad_interstitial_default"));
    auto orange = [](Rgba p) { return p.r > 230 && p.g > 130 && p.g < 175 && p.b < 60; };
    Frames(2);
    // RectOf also finds inactive objects, so the area can be taken before the control shows.
    Rect close = RectOf("AdvertClose");
    EXPECT_EQ(Count(ReadScreen(), close, true, orange), 0) << "no close control yet";
    // With the 2 frames above this makes 124, about 2.07 s.
    Frames(122);
    if (const char* dump = std::getenv("POURLINE_INTERSTITIAL_DUMP")) Screenshot::Write(dump);
    EXPECT_GT(Count(ReadScreen(), close, true, orange), (int)(close.width * close.height * 0.5f)) << "the close control after 2 s";
}

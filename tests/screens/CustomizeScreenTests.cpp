#include "ScreenTest.h"
#include "progression/DailyReminders.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/NewSkinPopup.h"
#include "screens/ScrollPager.h"

namespace {

class CustomizeScreens : public ScreenTest {
protected:
    static int Unlocked(const std::vector<std::shared_ptr<Skin>>& list) {
        int n = 0;
        for (const auto& s : list) n += s->Unlocked;
        return n;
    }
    /// Cell `i` of a page (its first child is the template).
    static void SkinItemPress(Transform* page, int i) { page->GetChild(i + 1)->gameObject()->GetComponent<Button>()->Click(); }
};

TEST_F(CustomizeScreens, RandomCoinsSkinCostsTheRisingPrice) {
    SkinsManager& skins = SkinsManager::Instance();
    for (int i = 0; i < 3; ++i) skins.coinsSkins[i]->Unlock();
    UserProgress::Instance().SetCoins(1000);
    CustomizeScreen::Instance->Show();
    Frames(1);
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Coins/Buy/Price"), "600");
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Coins/Buy"));
    EXPECT_EQ(Reloaded().Coins(), 400) << "paid and saved before the animation";
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Coins/Buy/Price"), "800");
    Seconds(6);
    ASSERT_TRUE(Shown("NewSkinPopup"));
    EXPECT_EQ(Unlocked(skins.coinsSkins), 4);
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));
    int flags = 0;
    UserProgress& saved = Reloaded();
    for (int i = 0; i < 12; ++i) flags += saved.GetInt("skin_coin_skin_" + std::to_string(i), 0);
    EXPECT_EQ(flags, 4);
    Press("CustomizeScreen/Actions/Coins/Buy");
    Seconds(6);
    EXPECT_EQ(UserProgress::Instance().Coins(), 400) << "400 coins do not buy an 800 skin";
    EXPECT_EQ(Unlocked(skins.coinsSkins), 4);
}

TEST_F(CustomizeScreens, AdvertStepPrefersTheSkinOneViewAwayAndStartsTheCooldown) {
    CustomizeScreen::Instance->Show();
    Frames(1);
    CustomizeScreen::Instance->pages->GotoPage(CustomizeScreen::RewardedPage, false);
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Rewarded/Free"));
    Frames(1);
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Rewarded/Free/Text"), "59:59");
    Seconds(6);
    ASSERT_TRUE(Shown("NewSkinPopup"));
    const Skin* won = NewSkinPopup::Instance->shownSkin();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->rewardedPrice, 1);
    EXPECT_EQ(Unlocked(SkinsManager::Instance().rewardedSkins), 1);
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Rewarded/Free/Text"), "59:54") << "counts down";
    EXPECT_FALSE(Press("CustomizeScreen/Actions/Rewarded/Free")) << "cooling down";
}

TEST_F(CustomizeScreens, TappingTheCurrentSkinClosesAndRunsTheClosingAction) {
    SkinsManager& skins = SkinsManager::Instance();
    skins.coinsSkins[0]->Unlock();
    skins.coinsSkins[2]->Unlock();
    int closed = 0;
    UserProgress::Instance().SetCoins(0);
    CustomizeScreen::Instance->BuyCoinsSkin([&] { ++closed; });
    Frames(6);
    Transform* page = At("CustomizeScreen/Pages/Content/Coins")->transform();
    SkinItemPress(page, 2);
    EXPECT_EQ(skins.CurrentSkin(), skins.coinsSkins[2].get());
    EXPECT_EQ(host->skinsApplied.back(), skins.coinsSkins[2].get());
    EXPECT_EQ(closed, 0);
    SkinItemPress(page, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown("CustomizeScreen"));
}

}  // namespace

/*
 * Plays through the skin shop: buying a random skin with coins, earning one with an advert,
 * choosing an owned one, and the hints shown when a control cannot act. Each test puts the user's
 * store and the skins into a known state, opens the screen, presses controls by their path in the
 * object tree, and then lets frames or seconds pass so that the choosing animation can finish.
 * Payment is checked straight after the press and the unlocked skin only after the wait, because
 * the two happen at different times. Several checks read the store again through Reloaded, to see
 * what was really saved.
 */
#include "ScreenTest.h"
#include "platform/ui/Button.h"
#include "progression/DailyReminders.h"
#include "progression/DailySkinClock.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/NewSkinPopup.h"
#include "screens/ScrollPager.h"
#include "screens/SkinItem.h"

namespace {

class CustomizeScreens : public ScreenTest {
protected:
    static int Unlocked(const std::vector<std::shared_ptr<Skin>>& list) {
        int n = 0;
        // The flag is a bool and adds 1 for each unlocked skin.
        for (const auto& s : list) n += s->Unlocked;
        return n;
    }
    /// Cell `i` of a page (its first child is the template).
    static void SkinItemPress(Transform* page, int i) { page->GetChild(i + 1)->gameObject()->GetComponent<Button>()->Click(); }
};

TEST_F(CustomizeScreens, RandomCoinsSkinCostsTheRisingPrice) {
    SkinsManager& skins = SkinsManager::Instance();
    // The price depends on how many coins skins are owned: with three it is 600, and the fourth
    // raises it to 800.
    for (int i = 0; i < 3; ++i) skins.coinsSkins[i]->Unlock();
    UserProgress::Instance().SetCoins(1000);
    CustomizeScreen::Instance->Show();
    Frames(1);
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Coins/Buy/Price"), "600");
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Coins/Buy"));
    // 1000 - 600 = 400. The skin has not landed yet, so the reloaded store shows that the payment
    // does not wait for the animation.
    EXPECT_EQ(Reloaded().Coins(), 400) << "paid and saved before the animation";
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Coins/Buy/Price"), "800");
    Seconds(6);
    ASSERT_TRUE(Shown("NewSkinPopup"));
    EXPECT_EQ(Unlocked(skins.coinsSkins), 4);
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));
    int flags = 0;
    UserProgress& saved = Reloaded();
    // A key that was never written reads as 0, so the sum is the number of skins saved as
    // unlocked. Which one was won is random and does not matter here.
    for (int i = 0; i < 12; ++i) flags += saved.GetInt("skin_coin_skin_" + std::to_string(i), 0);
    EXPECT_EQ(flags, 4);
    // The result of this press is not checked. What counts is that after the time a purchase
    // takes, coins and skins are unchanged.
    Press("CustomizeScreen/Actions/Coins/Buy");
    Seconds(6);
    EXPECT_EQ(UserProgress::Instance().Coins(), 400) << "400 coins do not buy an 800 skin";
    EXPECT_EQ(Unlocked(skins.coinsSkins), 4);
}

TEST_F(CustomizeScreens, BackWhileTheSkinIsChosenWaitsForTheSkinThatWasPaidFor) {
    SkinsManager& skins = SkinsManager::Instance();
    for (int i = 0; i < 3; ++i) skins.coinsSkins[i]->Unlock();
    UserProgress::Instance().SetCoins(1000);
    CustomizeScreen::Instance->Show();
    Frames(1);
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Coins/Buy"));
    // Ten frames are far fewer than the animation needs, so going back happens while the skin is
    // still being chosen.
    Frames(10);
    CustomizeScreen::Instance->OnBack();
    EXPECT_TRUE(Shown("CustomizeScreen")) << "the choice is under way";
    Seconds(6);
    EXPECT_EQ(Reloaded().Coins(), 400);
    EXPECT_EQ(Unlocked(skins.coinsSkins), 4) << "the paid skin lands";
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));
    // The same call that was held off during the choice closes the screen once the choice and its
    // pop-up are over.
    CustomizeScreen::Instance->OnBack();
    EXPECT_FALSE(Shown("CustomizeScreen"));
}

TEST_F(CustomizeScreens, AdvertStepPrefersTheSkinOneViewAwayAndStartsTheCooldown) {
    CustomizeScreen::Instance->Show();
    Frames(1);
    // The jump is made without animation, so the rewarded page's buttons can be pressed straight
    // away.
    CustomizeScreen::Instance->pages->GotoPage(CustomizeScreen::RewardedPage, false);
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Rewarded/Free"));
    Frames(1);
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Rewarded/Free/Text"), "59:59");
    Seconds(6);
    ASSERT_TRUE(Shown("NewSkinPopup"));
    const Skin* won = NewSkinPopup::Instance->shownSkin();
    ASSERT_NE(won, nullptr);
    // A rewarded price of 1 means a single view was enough, so this skin unlocks at the first
    // advert.
    EXPECT_EQ(won->rewardedPrice, 1);
    EXPECT_EQ(Unlocked(SkinsManager::Instance().rewardedSkins), 1);
    // The cool-down runs on the clock, which a headless run does not move: six seconds later is a stored
    // time six seconds earlier.
    UserProgress& store = UserProgress::Instance();
    const int64_t asked = DailySkinClock::ParseTimestamp(store.GetString(CustomizeScreen::kRewardedAdAskedKey));
    ASSERT_GT(asked, 0) << "the moment the advert was asked for is kept";
    // The stored time is in ticks, so six seconds are scaled before being taken off. The hour then
    // has 3600 - 6 = 3594 seconds left, which reads 59:54.
    store.SetString(CustomizeScreen::kRewardedAdAskedKey, std::to_string(asked - 6 * DailySkinClock::kTicksPerSecond));
    Frames(1);
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Rewarded/Free/Text"), "59:54") << "counts down";
    EXPECT_FALSE(Press("CustomizeScreen/Actions/Rewarded/Free")) << "cooling down";
}

TEST_F(CustomizeScreens, TheAdvertCooldownSurvivesARestart) {
    // A previous run asked for the advert ten minutes ago and saved it.
    UserProgress::Instance().SetString(CustomizeScreen::kRewardedAdAskedKey,
                                       std::to_string(DailySkinClock::NowTicks() - 600 * DailySkinClock::kTicksPerSecond));
    // Saving and then reloading stands for the restart: the cool-down has to come from the disk,
    // not from anything the screen remembers.
    UserProgress::Instance().SaveToDisk();
    Reloaded();
    CustomizeScreen::Instance->Show();
    Frames(1);
    // 600 of the 3600 seconds have passed and 3000 are left, which is 50 minutes.
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Rewarded/Free/Text"), "50:00");
    EXPECT_FALSE(Press("CustomizeScreen/Actions/Rewarded/Free"));
    // A clock set back a day does not lock the advert for more than its hour.
    UserProgress::Instance().SetString(CustomizeScreen::kRewardedAdAskedKey,
                                       std::to_string(DailySkinClock::NowTicks() + 24 * 3600 * DailySkinClock::kTicksPerSecond));
    Frames(1);
    // The stored time is 24 hours ahead, so a plain subtraction would leave 25 hours to wait; the
    // display has to stay within the hour.
    EXPECT_EQ(TextAt("CustomizeScreen/Actions/Rewarded/Free/Text"), "59:59");
}

TEST_F(CustomizeScreens, ControlsThatCannotActAreDimmedAndSayWhy) {
    SkinsManager& skins = SkinsManager::Instance();
    for (int i = 0; i < 3; ++i) skins.coinsSkins[i]->Unlock();
    // Known names let the cell and pop-up texts be compared without relying on what the skin file
    // says.
    for (size_t i = 0; i < skins.coinsSkins.size(); ++i) skins.coinsSkins[i]->name = "Coins skin " + std::to_string(i);
    UserProgress::Instance().SetCoins(140);
    CustomizeScreen::Instance->Show();
    Frames(1);
    Button* buy = At("CustomizeScreen/Actions/Coins/Buy")->GetComponent<Button>();
    EXPECT_TRUE(buy->dimmed()) << "140 coins do not buy a 600 skin";
    // A dimmed button still takes the press; it answers with a hint and leaves the coins alone.
    // This differs from the advert button in its cool-down, where Press returns false.
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Coins/Buy"));
    EXPECT_TRUE(Shown("CustomizeScreen/Hint"));
    EXPECT_EQ(TextAt("CustomizeScreen/Hint/Text"), "Not enough coins");
    EXPECT_EQ(UserProgress::Instance().Coins(), 140);
    Seconds(2);
    EXPECT_FALSE(Shown("CustomizeScreen/Hint")) << "the hint goes by itself";
    UserProgress::Instance().SetCoins(600);
    // The button is not told about the new balance. One frame is enough for the screen to notice
    // that 600 coins now cover the price of 600.
    Frames(1);
    EXPECT_FALSE(buy->dimmed());

    CustomizeScreen::Instance->pages->GotoPage(CustomizeScreen::RewardedPage, false);
    Frames(1);
    EXPECT_TRUE(At("CustomizeScreen/Actions/Rewarded/Buy")->GetComponent<Button>()->dimmed()) << "600 of 1000 coins";
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Rewarded/Buy"));
    EXPECT_EQ(TextAt("CustomizeScreen/Hint/Text"), "Not enough coins");

    // A locked cell says how its skin is won; an unlocked one names its skin.
    Transform* coins = At("CustomizeScreen/Pages/Content/Coins")->transform();
    std::vector<GameObject*> cells;
    // Inactive children and those without a SkinItem are left out, so that index 0 is the first
    // skin's cell and indices match those of the coins skins.
    for (Transform* c : coins->children())
        if (c->gameObject()->activeSelf() && c->gameObject()->GetComponent<SkinItem>()) cells.push_back(c->gameObject());
    ASSERT_GT(cells.size(), 4u);
    // Only skins 0 to 2 were unlocked above, so cell 4 is a locked one.
    cells[4]->GetComponent<Button>()->Click();
    EXPECT_EQ(TextAt("CustomizeScreen/Hint/Text"), "Unlock random to get it");
    ASSERT_TRUE(cells[0]->GetComponent<SkinItem>()->nameText);
    EXPECT_EQ(cells[0]->GetComponent<SkinItem>()->nameText->text, "Coins skin 0");
    EXPECT_TRUE(cells[4]->GetComponent<SkinItem>()->nameText->text.empty());

    // Buying one names it in the new-skin pop-up.
    CustomizeScreen::Instance->pages->GotoPage(CustomizeScreen::CoinsPage, false);
    Frames(1);
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Coins/Buy"));
    Seconds(6);
    ASSERT_TRUE(Shown("NewSkinPopup"));
    EXPECT_EQ(TextAt("NewSkinPopup/Content/Name"), NewSkinPopup::Instance->shownSkin()->name);
    // The skin is drawn at random, so only the start of its name can be fixed; the line before
    // ties the rest to the skin shown.
    EXPECT_EQ(TextAt("NewSkinPopup/Content/Name").rfind("Coins skin ", 0), 0u);
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));

    // The daily skin of the day is taken: the play-daily control says when the next one comes.
    DailySkins::SetLastDayRewardTimestamp(DailySkinClock::NowTicks());
    CustomizeScreen::Instance->pages->GotoPage(CustomizeScreen::DailyPage, false);
    Frames(1);
    EXPECT_TRUE(At("CustomizeScreen/Actions/Daily/Play")->GetComponent<Button>()->dimmed());
    ASSERT_TRUE(Press("CustomizeScreen/Actions/Daily/Play"));
    // With the reward taken just now, about 24 hours remain. Ending the expected text at the 2
    // accepts both 23 and 24 hours.
    EXPECT_EQ(TextAt("CustomizeScreen/Hint/Text").rfind("Next daily skin in 2", 0), 0u) << TextAt("CustomizeScreen/Hint/Text");
}

TEST_F(CustomizeScreens, TappingTheCurrentSkinClosesAndRunsTheClosingAction) {
    SkinsManager& skins = SkinsManager::Instance();
    skins.coinsSkins[0]->Unlock();
    skins.coinsSkins[2]->Unlock();
    int closed = 0;
    UserProgress::Instance().SetCoins(0);
    // Opens the screen with an action to run when it closes. With no coins nothing can be bought,
    // so the two cell presses below are all that happens.
    CustomizeScreen::Instance->BuyCoinsSkin([&] { ++closed; });
    Frames(6);
    Transform* page = At("CustomizeScreen/Pages/Content/Coins")->transform();
    // The first press makes skin 2 current and passes it to the host, and the screen stays open.
    // The second finds it already current, so it closes the screen and runs the action once.
    SkinItemPress(page, 2);
    EXPECT_EQ(skins.CurrentSkin(), skins.coinsSkins[2].get());
    EXPECT_EQ(host->skinsApplied.back(), skins.coinsSkins[2].get());
    EXPECT_EQ(closed, 0);
    SkinItemPress(page, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown("CustomizeScreen"));
}

}  // namespace

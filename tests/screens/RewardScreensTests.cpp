/*
 * Plays the reward screens through their buttons, lets simulated frames pass, then checks coins,
 * keys, skins and the calls the fake host recorded. A test first sets up the host's level and the
 * progress store, then shows a screen and acts on it. Checks on UserProgress::Instance() see the
 * running store, while Reloaded() drops it and reads the progress file again, which proves that a
 * value was saved. Waiting matters, as coins land over seconds and some buttons come in late.
 */
#include "platform/scene/SceneWorld.h"
#include "ScreenTest.h"
#include "platform/ui/Image.h"
#include "progression/ChestRewards.h"
#include "progression/CoinFlyIn.h"
#include "screens/ChestItem.h"
#include "screens/ChestRoom.h"
#include "screens/LevelCompleted.h"
#include "screens/NewSkinPopup.h"
#include "screens/TopCoins.h"
#include "screens/Widgets.h"

namespace {

// Adds only a suite name to ScreenTest. The data folder and host are new for each test, so coins
// start at 0 unless set.
class RewardScreens : public ScreenTest {};

// The level pays 7, so the claim is worth 7 x 5 = 35 and the store goes from 100 to 135. Claiming
// must not load the next level by itself.
TEST_F(RewardScreens, FiveFoldClaimBanksExactlyFiveTimesAndShowsNext) {
    host->current.coins = true;
    UserProgress::Instance().SetCoins(100);
    LevelCompleted::Instance->Show(7);
    Seconds(0.5f);
    ASSERT_TRUE(Shown("LevelCompleted/Next")) << "the way on is there from the start";
    ASSERT_TRUE(Press("LevelCompleted/Claimx5"));
    Seconds(5);
    EXPECT_EQ(UserProgress::Instance().Coins(), 135);
    EXPECT_EQ(Reloaded().Coins(), 135) << "saved when the last coin landed";
    EXPECT_EQ(TextAt("LevelCompleted/CoinsCollected/Count"), "35");
    EXPECT_TRUE(Shown("LevelCompleted/Next"));
    EXPECT_EQ(host->nextLevelLoads, 0);
}

TEST_F(RewardScreens, LeavingTheScreenMidFlyInBanksWhatWasStillFlyingExactlyOnce) {
    host->current.coins = true;
    UserProgress::Instance().SetCoins(100);
    LevelCompleted::Instance->Show(7);
    Seconds(0.5f);
    ASSERT_TRUE(Press("LevelCompleted/Claimx5"));
    Seconds(2);
    // These two guards prove the fly-in is split at this moment, partly banked and partly in the
    // air; without them a change of timing could leave that case untested.
    ASSERT_GT(UserProgress::Instance().Coins(), 100) << "some coins have landed";
    ASSERT_LT(UserProgress::Instance().Coins(), 135) << "some are still flying";
    LevelCompleted::Instance->Hide();
    // No frame runs between Hide() and these two checks, so the remaining coins must be credited
    // and written within the call itself.
    EXPECT_EQ(UserProgress::Instance().Coins(), 135);
    EXPECT_EQ(Reloaded().Coins(), 135) << "saved at once";
    Seconds(4);
    EXPECT_EQ(UserProgress::Instance().Coins(), 135) << "no coin lands a second time";
    EXPECT_TRUE(TopCoins::Instance->IsCoinsEffectIsFinished());
}

TEST_F(RewardScreens, StoppedFlyInsCreditTheirWholeAmountWhenEverTheyAreStopped) {
    // Before the first coin has spawned, while coins spawn and land, once all are in the air, after the end.
    for (float stopAfter : {0.0f, 0.6f, 1.5f, 2.2f, 6.0f}) {
        // Coins carry over between rounds, so each round measures from its own start: 45 + 25 = 70
        // more. The actions refer to this round's counter, so none may run after it.
        int done = 0;
        int before = UserProgress::Instance().Coins();
        TopCoins::Instance->ShowGetCoinsAnimation({270, 480}, 150, 45, 1.5f, [&done] { ++done; });
        TopCoins::Instance->ShowGetCoinsAnimation({270, 480}, 150, 25, 1.5f, [&done] { ++done; });
        Seconds(stopAfter);
        // In the 6 s round the fly-ins may already have finished and counted, so the later check
        // compares with this value and not with zero.
        int doneWhenStopped = done;
        host->StopCoinEffect();
        Seconds(5);
        EXPECT_EQ(UserProgress::Instance().Coins(), before + 70) << "stopped after " << stopAfter << " s";
        EXPECT_EQ(done, doneWhenStopped) << "a stopped fly-in runs no completion action";
        EXPECT_EQ(TopCoins::Instance->runningFlyIns(), 0);
    }
    EXPECT_EQ(Reloaded().Coins(), 5 * 70);
}

TEST_F(RewardScreens, EachBankedCoinSparksAtTheCounterAndAnOpenedGiftAtItsReward) {
    TopCoins::Instance->ShowGetCoinsAnimation({270, 480}, 150, 45, 1.5f);
    Seconds(0.5f);
    EXPECT_TRUE(host->coinsEffects.empty()) << "nothing lands before the coins arrive";
    Seconds(5);
    // The number of coins in the air need not equal their value, so CoinFlyIn is asked for it.
    ASSERT_EQ(host->coinsEffects.size(), (size_t)CoinFlyIn(45).FlyingCoins()) << "one burst a landing";
    const Vec2 counter = Widgets::ScreenCenter(TopCoins::Instance->coinsIcon);
    for (Vec2 p : host->coinsEffects) EXPECT_LT(Vec2::Distance(p, counter), 1.0f);

    host->current.gift = true;
    LevelCompleted::Instance->Show(0);
    Seconds(0.5f);
    EXPECT_TRUE(host->giftEffects.empty());
    ASSERT_TRUE(Press("LevelCompleted/GiftWin/Open"));
    Seconds(1);
    // A failed ASSERT leaves the test, so giftEffects[0] is not read from an empty vector. The
    // point must lie inside the 540 x 960 screen.
    ASSERT_EQ(host->giftEffects.size(), 1u) << "once, as the reward comes out";
    const Vec2 at = host->giftEffects[0];
    EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << at.x << ", " << at.y;
}

TEST_F(RewardScreens, DecliningBanksThePlainCoinsThenGoesOn) {
    host->current.coins = true;
    LevelCompleted::Instance->Show(45);
    Seconds(1);
    EXPECT_FALSE(Shown("LevelCompleted/NoThanks")) << "the decline comes in after its delay";
    Seconds(3);
    ASSERT_TRUE(Press("LevelCompleted/NoThanks"));
    Seconds(5);
    EXPECT_EQ(Reloaded().Coins(), 45);
    EXPECT_EQ(host->nextLevelLoads, 1);
}

TEST_F(RewardScreens, EveryWayOffTheScreenBanksWhatTheLevelPaidExactlyOnce) {
    // A plain level whose liquid collected coin items: its coins are the player's whichever way they leave.
    UserProgress::Instance().SetKeysCount(3);
    struct Way {
        const char* control;
        int nextLevelLoads;  ///< the chest room goes on from the room
    };
    for (Way way : {Way{"LevelCompleted/Next", 1}, Way{"LevelCompleted/NoThanks", 1}, Way{"LevelCompleted/ChestRoom", 0}}) {
        // The host and the store live through the whole loop, so both are put back here; each way
        // then ends at 100 + 30 = 130.
        UserProgress::Instance().SetCoins(100);
        host->nextLevelLoads = 0;
        LevelCompleted::Instance->Show(30);
        Seconds(4);
        EXPECT_TRUE(Shown("LevelCompleted/CoinsCollected")) << way.control;
        ASSERT_TRUE(Press(way.control)) << way.control;
        Seconds(5);
        EXPECT_EQ(Reloaded().Coins(), 130) << way.control;
        EXPECT_EQ(host->nextLevelLoads, way.nextLevelLoads) << way.control;
    }
}

TEST_F(RewardScreens, ALevelThatPaidNothingOffersNoAdvertForCoins) {
    host->current.coins = true;
    std::string log;
    Log::SetListener([&](LogLevel, const std::string& line) { log += line + "\n"; });
    LevelCompleted::Instance->Show(0);
    Seconds(5);
    EXPECT_FALSE(Shown("LevelCompleted/Claimx5"));
    EXPECT_FALSE(Shown("LevelCompleted/CoinsCollected"));
    // Press() refuses a hidden button, so the handler is called directly. Even then no advert may
    // be requested, which shows as no "rewarded" in the log.
    LevelCompleted::Instance->OnClaimx5Coins();
    Seconds(1);
    // The listener refers to a local string, so it is removed before the first ASSERT below it,
    // which could end the test early.
    Log::SetListener(nullptr);
    EXPECT_EQ(log.find("rewarded"), std::string::npos) << log;
    ASSERT_TRUE(Press("LevelCompleted/Next"));
    EXPECT_EQ(host->nextLevelLoads, 1);
    EXPECT_EQ(UserProgress::Instance().Coins(), 0);
}

TEST_F(RewardScreens, AClaimedFiveFoldIsNotBankedAgainOnTheWayOn) {
    LevelCompleted::Instance->Show(7);
    Seconds(0.5f);
    ASSERT_TRUE(Press("LevelCompleted/Claimx5"));
    Seconds(5);
    ASSERT_TRUE(Press("LevelCompleted/Next"));
    Seconds(5);
    // 7 x 5 = 35; a total of 42 would mean that Next banked the plain 7 as well.
    EXPECT_EQ(Reloaded().Coins(), 35);
    EXPECT_EQ(host->nextLevelLoads, 1) << "at once";
}

TEST_F(RewardScreens, DeclinedAdvertGrantsNothing) {
    host->current.coins = true;
    // SetUp grants adverts again before the next test, so this refusal does not carry over.
    OrvexApp::SetRewardedGranted(false);
    LevelCompleted::Instance->Show(7);
    Seconds(0.5f);
    ASSERT_TRUE(Press("LevelCompleted/Claimx5"));
    Seconds(5);
    EXPECT_EQ(UserProgress::Instance().Coins(), 0);
    EXPECT_TRUE(Shown("LevelCompleted/Claimx5"));
}

TEST_F(RewardScreens, FirstGiftGivesAnAdvertSkinThroughThePopup) {
    host->current.gift = true;
    LevelCompleted::Instance->Show(0);
    Seconds(0.5f);
    ASSERT_TRUE(Press("LevelCompleted/GiftWin/Open"));
    Seconds(1);
    EXPECT_EQ(Reloaded().GiftOpenCount(), 1);
    ASSERT_TRUE(Press("LevelCompleted/GiftWin/Collect"));
    Frames(2);
    ASSERT_TRUE(Shown("NewSkinPopup"));
    const Skin* skin = NewSkinPopup::Instance->shownSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_GT(skin->rewardedPrice, 0) << "an advert skin";
    EXPECT_TRUE(skin->Unlocked);
    EXPECT_EQ(SkinsManager::Instance().CurrentSkin(), skin);
    ASSERT_EQ(host->skinsApplied.size(), 1u);
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));
    EXPECT_EQ(host->nextLevelLoads, 1);
    // The unlock is stored as 1 under the skin's own key; the default of 0 makes a missing entry
    // fail.
    EXPECT_EQ(Reloaded().GetInt(skin->_storeKey, 0), 1);
}

TEST_F(RewardScreens, ChestRoomSpendsKeysRefillsThroughAnAdvertAndEndsWhenEveryChestIsOpen) {
    // Nine chests against three keys make three rounds, with a refill by advert after the first
    // and the second.
    UserProgress::Instance().SetKeysCount(3);
    ChestRoom& room = *ChestRoom::Instance;
    room.Show();
    std::vector<ChestItem*> chests = room.chests();
    ASSERT_EQ(chests.size(), 9u);
    int coins = 0, skinChests = 0;
    for (ChestItem* c : chests) {
        if (c->SkinReward) {
            ++skinChests;
            continue;
        }
        EXPECT_EQ(c->CoinsReward % 5, 0);
        EXPECT_GE(c->CoinsReward, 10);
        EXPECT_LE(c->CoinsReward, 50);
    }
    EXPECT_EQ(skinChests, 1);
    Seconds(3);
    // Opens one chest and adds its coins to the expected total. A failed ASSERT in here leaves the
    // lambda, not the test.
    auto open = [&](int i) {
        ASSERT_TRUE(Press("ChestRoom/Chests/Chest" + std::to_string(i)));
        if (!chests[i]->SkinReward) coins += chests[i]->CoinsReward;
    };
    for (int i : {0, 1, 2}) open(i);
    EXPECT_EQ(Reloaded().KeysCount(), 0) << "each key is saved as it is spent";
    Press("ChestRoom/Chests/Chest3");
    EXPECT_FALSE(chests[3]->Collected) << "no key left: nothing happens";
    Seconds(5);
    EXPECT_EQ(UserProgress::Instance().Coins(), coins);
    // A skin chest among the three leaves its pop-up open; the room is behind it either way.
    if (Shown("NewSkinPopup")) {
        Press("NewSkinPopup/Content/Ok");
    }
    EXPECT_TRUE(Shown("ChestRoom/GetKeys"));
    EXPECT_FALSE(Shown("ChestRoom/Next"));
    // The button is already there but shrunk, so its scale is checked instead of Shown(): small at
    // 5 s, full size by 6.5 s.
    Transform* decline = At("ChestRoom/NoThanks")->transform();
    EXPECT_LT(decline->localScale().x, 0.5f) << "the decline grows in only after 5 s";
    Seconds(1.5f);
    EXPECT_NEAR(decline->localScale().x, 1, 0.01f);

    ASSERT_TRUE(Press("ChestRoom/GetKeys"));
    Frames(3);
    EXPECT_EQ(Reloaded().KeysCount(), 3);
    for (int i : {3, 4, 5}) open(i);
    Seconds(6);
    if (Shown("NewSkinPopup")) {
        Press("NewSkinPopup/Content/Ok");
    }
    ASSERT_TRUE(Press("ChestRoom/GetKeys"));
    Frames(3);
    for (int i : {6, 7, 8}) open(i);
    Seconds(6);
    EXPECT_TRUE(Shown("ChestRoom/Next"));
    EXPECT_FALSE(Shown("ChestRoom/GetKeys"));
    EXPECT_EQ(Reloaded().Coins(), coins);
    ASSERT_TRUE(Press("ChestRoom/Next"));
    EXPECT_EQ(host->nextLevelLoads, 1);
    EXPECT_FALSE(Shown("ChestRoom"));
}

TEST_F(RewardScreens, ARoomWhoseLastChestOpensWithKeysToSpareStillOffersNext) {
    // Seven chests: the third key round ends with two keys left.
    for (int i : {7, 8}) At("ChestRoom/Chests/Chest" + std::to_string(i))->SetActive(false);
    UserProgress::Instance().SetKeysCount(3);
    ChestRoom::Instance->Show();
    ASSERT_EQ(ChestRoom::Instance->chests().size(), 7u);
    Seconds(3);
    for (int round = 0; round < 3; ++round) {
        // The last round would cover chests 6 to 8, but min(9, 7) = 7 leaves chest 6 alone, so one
        // key of three is spent and 2 remain.
        for (int i = round * 3; i < std::min(round * 3 + 3, 7); ++i) ASSERT_TRUE(Press("ChestRoom/Chests/Chest" + std::to_string(i)));
        Seconds(6);
        if (Shown("NewSkinPopup")) {
            Press("NewSkinPopup/Content/Ok");
        }
        if (round < 2) {
            ASSERT_TRUE(Press("ChestRoom/GetKeys"));
        }
        Frames(3);
    }
    EXPECT_EQ(UserProgress::Instance().KeysCount(), 2);
    EXPECT_TRUE(Shown("ChestRoom/Next"));
}

}  // namespace

TEST_F(ScreenTest, AScreenWithoutAHostNamesItselfInAnError) {
    SceneWorld::DestroyNow(host->gameObject());
    host = nullptr;
    std::vector<std::string> errors;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // Called directly, with no host left to turn to: the result must be one logged error, not a
    // crash.
    LevelCompleted::Instance->OnNext();
    Log::SetListener(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("level-complete screen"), std::string::npos) << errors[0];
}

TEST_F(RewardScreens, WithEveryChestSkinWonTheRoomShowsTheCoinAsItsBestReward) {
    // Unlocks the fixture's nine chest skins, so no skin is left for the room to offer.
    for (const auto& skin : SkinsManager::Instance().chestSkins) skin->Unlock();
    UserProgress::Instance().SetKeysCount(3);
    // The count is a running total, so it is compared with its value just before Show().
    const int errors = Log::ErrorCount();
    ChestRoom::Instance->Show();
    Seconds(1);
    EXPECT_EQ(Log::ErrorCount(), errors) << "the coin picture failed to load";
    Image* best = ChestRoom::Instance->bestReward;
    ASSERT_TRUE(best);
    ASSERT_TRUE(best->sprite) << "a plain rectangle instead of the coin";
    for (ChestItem* c : ChestRoom::Instance->chests()) EXPECT_FALSE(c->SkinReward);
}

/*
 * Checks how SkinsManager gives skins their keys, prices and unlock days, and how it finds the
 * current, random and first locked ones. State lives in two places the tests control separately:
 * the UserProgress store, which holds integer flags and the chosen key, and the SkinsManager
 * instance, which reads that store in OnStart. A typical test fills the store, calls Start() to
 * build a new manager on blank skins, then compares its answers with a table. Store values
 * therefore have to be set before Start(). Restart() drops only the store's memory, so whatever is
 * seen after it came from disk.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/system/DataFolder.h"
#include "platform/ui/Image.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexGameConfig.h"

namespace fs = std::filesystem;

namespace {
// The skins are blank: whatever key, price or day a test later sees was assigned by SetLists or
// OnStart, not here.
SkinFile::Lists MakeLists(int coins, int chest, int rewarded, int daily) {
    SkinFile::Lists l;
    auto fill = [](std::vector<std::shared_ptr<Skin>>& list, int n) {
        for (int i = 0; i < n; ++i) list.push_back(std::make_shared<Skin>());
    };
    fill(l.coinsSkins, coins);
    fill(l.chestSkins, chest);
    fill(l.rewardedSkins, rewarded);
    fill(l.dailySkins, daily);
    return l;
}

// Each test runs in its own data folder; Restart() is a new process reading the same folder.
class SkinsManagerTest : public ::testing::Test {
protected:
    // The process id and the test name make the folder unique, so test programs running side by
    // side don't share a store. The store is reset after SetPath, so its next use loads from the
    // new folder and not from the previous test's.
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-skins-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        ASSERT_TRUE(DataFolder::SetPath(_dir.string()));
        UserProgress::ResetInstance();
        Log::SetQuiet(true);
    }
    // Both singletons are dropped so that nothing held in memory reaches the next test.
    void TearDown() override {
        Log::SetQuiet(false);
        UserProgress::ResetInstance();
        SkinsManager::ResetInstance();
        fs::remove_all(_dir);
    }
    // Builds a new manager over the current store. The lists must be in place before OnStart,
    // which walks them to assign prices and read the unlock flags. The store is not reset, so
    // values set in memory just before the call are seen even without a save.
    SkinsManager& Start(int coins, int chest, int rewarded, int daily, OrvexGameConfig config = {}, bool unlockedBuild = false) {
        SkinsManager::ResetInstance();
        SkinsManager& m = SkinsManager::Instance();
        m.SetLists(MakeLists(coins, chest, rewarded, daily));
        m.OnStart(config.RewardedSkinCounts(), config.use_daily_skins > 0, unlockedBuild);
        return m;
    }
    // Drops the loaded store only. Call Start() afterwards, since an existing manager keeps the
    // Unlocked flags it has already read.
    void Restart() { UserProgress::ResetInstance(); }

    fs::path _dir;
};

std::vector<int> Prices(const std::vector<std::shared_ptr<Skin>>& list) {
    std::vector<int> out;
    for (const auto& s : list) out.push_back(s->rewardedPrice);
    return out;
}

// The order is that of AllSkins(): coins, chest, advert, then daily. The expected tables below
// rely on it.
std::vector<bool> Unlocked(const SkinsManager& m) {
    std::vector<bool> out;
    for (Skin* s : m.AllSkins()) out.push_back(s->Unlocked);
    return out;
}
} // namespace

TEST_F(SkinsManagerTest, FreshStoreGivesKeysPricesDaysAndEverySkinLocked) {
    SkinsManager& m = Start(3, 2, 11, 3);
    // A key is the list's prefix plus an index from 0. The store key puts "skin_" in front, and
    // the count of watched adverts adds "_rewarded2" behind.
    EXPECT_EQ(m.coinsSkins[2]->key, "coin_skin_2");
    EXPECT_EQ(m.chestSkins[1]->key, "chest_skin_1");
    EXPECT_EQ(m.rewardedSkins[3]->_rewardedStoreKey, "skin_reward_skin_3_rewarded2");
    EXPECT_EQ(m.dailySkins[0]->_storeKey, "skin_daily_skin_0");
    // The default config has nine counts and there are eleven skins, so the list starts over: skin
    // 9 takes count 0, which is 1, and skin 10 takes count 1, which is 3.
    EXPECT_EQ(Prices(m.rewardedSkins), (std::vector<int>{1, 3, 5, 1, 2, 6, 2, 4, 3, 1, 3}));
    EXPECT_EQ(Prices(m.coinsSkins), (std::vector<int>{0, 0, 0}));
    std::vector<int> days;
    for (const auto& s : m.dailySkins) days.push_back(s->dayToUnlock);
    // Days start at 1 while indexes start at 0; skins outside the daily list keep day 0.
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m.chestSkins[0]->dayToUnlock, 0);
    // 19 is 3 coins, 2 chest, 11 advert and 3 daily skins.
    EXPECT_EQ(Unlocked(m), std::vector<bool>(19, false)) << "daily skins on: even the default skin stays locked";
    EXPECT_EQ(m.CurrentSkin(), m.coinsSkins[0].get()) << "the default skin, locked or not";
    EXPECT_EQ(m.defaultSkin(), m.coinsSkins[0].get());
}

TEST_F(SkinsManagerTest, SetUpReadsTheStoreAndTheRemoteValues) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        std::string counts;
        int useDaily;
        bool unlockedBuild;
        std::vector<bool> unlocked;  // coins 0..1, chest 0, advert 0..2, daily 0
        std::vector<int> prices;
    };
    // Prices repeat over the three advert skins: "4,1" gives 4, 1, 4. A skipped piece leaves no
    // gap, so "2,x,7" acts as the list 2, 7 and gives 2, 7, 2.
    const Case cases[] = {
        {"stored flags, a 0 flag stays locked", {{"skin_coin_skin_1", 1}, {"skin_reward_skin_2", 1}, {"skin_chest_skin_0", 0}},
         "1,3,5", 1, false, {false, true, false, false, false, true, false}, {1, 3, 5}},
        {"no daily skins unlock the default skin", {}, "1,3,5", 0, false, {true, false, false, false, false, false, false}, {1, 3, 5}},
        {"negative counts as off too", {}, "2", -1, false, {true, false, false, false, false, false, false}, {2, 2, 2}},
        {"unlocked build", {}, "4,1", 1, true, std::vector<bool>(7, true), {4, 1, 4}},
        {"pieces that are not numbers are skipped", {}, "2,x,7", 1, false, std::vector<bool>(7, false), {2, 7, 2}},
    };
    for (const Case& c : cases) {
        // The store outlives each round of the loop, so flags from the previous case have to be
        // cleared.
        UserProgress::Instance().Clear();
        for (auto& [k, v] : c.stored) UserProgress::Instance().SetInt(k, v);
        UserProgress::Instance().SaveToDisk();
        OrvexGameConfig config;
        config.rewarded_skin_counts = c.counts;
        config.use_daily_skins = c.useDaily;
        SkinsManager& m = Start(2, 1, 3, 1, config, c.unlockedBuild);
        EXPECT_EQ(Unlocked(m), c.unlocked) << c.what;
        EXPECT_EQ(Prices(m.rewardedSkins), c.prices) << c.what;
        // What OnStart unlocked is saved: a new process sees the same.
        Restart();
        // Starts with the default config and no unlocked build. The default skin of the "no daily
        // skins" case, or the seven of the unlocked build, can then be open only because the first
        // start stored them.
        SkinsManager& again = Start(2, 1, 3, 1);
        EXPECT_EQ(Unlocked(again), c.unlocked) << c.what << " after a restart";
    }
}

TEST_F(SkinsManagerTest, ChosenSkinResolvesIgnoringCaseAndFallsBackToTheDefault) {
    struct Case {
        std::string stored;
        int expected;  // index in AllSkins: coins 0..2, chest 3..4, advert 5..6, daily 7
    };
    // Only letter case is forgiven. An index past the list, a trailing space or the store key with
    // its "skin_" prefix matches nothing and gives skin 0.
    const Case cases[] = {
        {"", 0}, {"coin_skin_2", 2}, {"COIN_SKIN_2", 2}, {"Chest_Skin_1", 4}, {"reward_SKIN_0", 5},
        {"daily_skin_0", 7}, {"coin_skin_9", 0}, {"coin_skin_2 ", 0}, {"skin_coin_skin_2", 0},
    };
    for (const Case& c : cases) {
        UserProgress::Instance().Clear();
        UserProgress::Instance().SetString("current_skin", c.stored);
        // The unlocked build opens every skin, so a result of 0 means the key was not matched, not
        // that the skin was locked.
        SkinsManager& m = Start(3, 2, 2, 1, {}, true);
        EXPECT_EQ(m.FindCurrentSkin(), m.AllSkins()[(size_t)c.expected]) << "\"" << c.stored << "\"";
        EXPECT_EQ(m.CurrentSkin(), m.AllSkins()[(size_t)c.expected]) << "\"" << c.stored << "\"";
    }
}

// The test never calls SaveToDisk, so the unlock and the choice have to reach the file through the
// manager's own calls.
TEST_F(SkinsManagerTest, ChoosingIsStoredAndALockedChoiceGivesTheDefault) {
    SkinsManager& m = Start(3, 2, 2, 1);
    m.chestSkins[1]->Unlock();
    m.SetCurrentSkin(*m.chestSkins[1]);
    EXPECT_EQ(m.CurrentSkin(), m.chestSkins[1].get());

    Restart();
    SkinsManager& again = Start(3, 2, 2, 1);
    EXPECT_EQ(UserProgress::Instance().GetString("current_skin"), "chest_skin_1");
    EXPECT_EQ(again.CurrentSkin(), again.chestSkins[1].get());

    // A choice that is locked (a store edited by hand, an old save) falls back and stays fallen back.
    again.SetCurrentSkin(*again.rewardedSkins[0]);
    EXPECT_EQ(again.CurrentSkin(), again.coinsSkins[0].get());
    // CurrentSkin() answered with the default while the choice was locked and keeps that answer
    // after the unlock. FindCurrentSkin() goes back to the stored key, which still names the
    // advert skin.
    again.rewardedSkins[0]->Unlock();
    EXPECT_EQ(again.CurrentSkin(), again.coinsSkins[0].get()) << "the cache was dropped to the default";
    EXPECT_EQ(again.FindCurrentSkin(), again.rewardedSkins[0].get());
}

TEST_F(SkinsManagerTest, RandomLockedSkinsAreLockedUniformAndNoneWhenAllAreUnlocked) {
    struct Case {
        std::vector<int> unlocked;  // indexes in the list
        std::set<int> lockedExpected;
    };
    // The two lists have four skins each and get the same flags, so one table serves both. With 0
    // and 2 unlocked, for example, only 1 and 3 may be drawn.
    const Case cases[] = {
        {{}, {0, 1, 2, 3}}, {{0, 2}, {1, 3}}, {{0, 1, 2}, {3}}, {{0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        UserProgress::Instance().Clear();
        for (int i : c.unlocked) {
            UserProgress::Instance().SetInt("skin_chest_skin_" + std::to_string(i), 1);
            UserProgress::Instance().SetInt("skin_reward_skin_" + std::to_string(i), 1);
        }
        SkinsManager& m = Start(1, 4, 4, 0);
        // Each pair joins a list with the member function that draws from it, so the same checks
        // run for both.
        for (auto [list, pick] : {std::pair{&m.chestSkins, &SkinsManager::GetRandomLockedChestSkin},
                                  std::pair{&m.rewardedSkins, &SkinsManager::GetRandomLockedRewardedSkin}}) {
            std::map<int, int> seen;
            // A fixed seed makes the draws repeat from run to run, so the frequency check below
            // can't fail by chance now and then.
            Random::InitState(11);
            for (int draw = 0; draw < 400; ++draw) {
                Skin* s = (m.*pick)();
                if (c.lockedExpected.empty()) {
                    ASSERT_EQ(s, nullptr);
                    continue;
                }
                ASSERT_NE(s, nullptr);
                ASSERT_FALSE(s->Unlocked) << s->key;
                // Turns the returned pointer back into its index; a skin from another list would
                // add to no count.
                for (size_t i = 0; i < list->size(); ++i)
                    if ((*list)[i].get() == s) ++seen[(int)i];
            }
            std::set<int> keys;
            for (auto [i, n] : seen) {
                keys.insert(i);
                // The floor is half of an even share: with four locked skins 100 draws are
                // expected and more than 50 required, with two it is 200 and more than 100. When
                // nothing is locked, seen is empty, so the division by zero is never reached.
                EXPECT_GT(n, 400 / (int)c.lockedExpected.size() / 2) << "skin " << i << " drawn too rarely";
            }
            EXPECT_EQ(keys, c.lockedExpected);
        }
    }
}

TEST_F(SkinsManagerTest, OneAdvertAwayIsPriceMinusWatchedExactlyOneOnALockedSkin) {
    struct Case {
        const char* what;
        int watched;
        bool unlocked;
        bool returned;
    };
    // Advert skin 1 costs 3 adverts with the default counts.
    const Case cases[] = {
        {"2 of 3 watched", 2, false, true},
        {"1 of 3 watched", 1, false, false},
        {"none watched", 0, false, false},
        {"3 of 3 watched", 3, false, false},
        {"2 of 3 but unlocked", 2, true, false},
    };
    // The three skins cost 1, 3 and 5. With skin 0 unlocked and skin 2 five adverts away, skin 1
    // alone decides: 3 - 2 = 1 returns it, while 3 - 3 = 0 does not, although it is still locked.
    for (const Case& c : cases) {
        UserProgress::Instance().Clear();
        UserProgress::Instance().SetInt("skin_reward_skin_1_rewarded2", c.watched);
        if (c.unlocked) UserProgress::Instance().SetInt("skin_reward_skin_1", 1);
        // Skin 0 (1 advert) is unlocked so only skin 1 can answer; skin 2 costs 5.
        UserProgress::Instance().SetInt("skin_reward_skin_0", 1);
        SkinsManager& m = Start(1, 0, 3, 0);
        Skin* s = m.GetLockedRewardedSkinWithOneAdViewToUnlock();
        EXPECT_EQ(s, c.returned ? m.rewardedSkins[1].get() : nullptr) << c.what;
    }
    // Every fresh skin costing one advert qualifies, the tenth again with the default counts.
    UserProgress::Instance().Clear();
    // Eleven skins run past the nine default counts, so skin 9 costs 1 again and joins skins 0 and
    // 3.
    SkinsManager& m = Start(1, 0, 11, 0);
    std::set<std::string> keys;
    Random::InitState(3);
    // The result is used without a null check, which holds because three locked skins qualify at
    // every draw. 200 draws are plenty to meet each of them.
    for (int draw = 0; draw < 200; ++draw) keys.insert(m.GetLockedRewardedSkinWithOneAdViewToUnlock()->key);
    EXPECT_EQ(keys, (std::set<std::string>{"reward_skin_0", "reward_skin_3", "reward_skin_9"}));
    // Watching goes through the store.
    m.rewardedSkins[2]->SetWatchedRewarded(4);
    Restart();
    EXPECT_EQ(Start(1, 0, 11, 0).rewardedSkins[2]->WatchedRewarded(), 4);
}

TEST_F(SkinsManagerTest, CountsAndFirstLockedDailySkin) {
    struct Case {
        std::vector<std::string> unlocked;
        int coinsUnlocked, coinsLocked, dailyUnlocked;
        const char* firstLockedDaily;  // null: none
    };
    // "First" means the lowest index still locked, not the one after the last unlocked: with only
    // daily_skin_1 open the answer is daily_skin_0. Daily skins are on by default, so coin_skin_0
    // counts as locked unless its flag is stored.
    const Case cases[] = {
        {{}, 0, 4, 0, "daily_skin_0"},
        {{"coin_skin_0", "coin_skin_3", "daily_skin_0"}, 2, 2, 1, "daily_skin_1"},
        {{"daily_skin_1"}, 0, 4, 1, "daily_skin_0"},
        {{"coin_skin_0", "coin_skin_1", "coin_skin_2", "coin_skin_3", "daily_skin_0", "daily_skin_1", "daily_skin_2"}, 4, 0, 3, nullptr},
    };
    for (const Case& c : cases) {
        UserProgress::Instance().Clear();
        for (const auto& k : c.unlocked) UserProgress::Instance().SetInt("skin_" + k, 1);
        SkinsManager& m = Start(4, 1, 1, 3);
        EXPECT_EQ(m.GetUnlockedCoinsSkinsCount(), c.coinsUnlocked);
        EXPECT_EQ(m.GetLockedCoinsSkinsCount(), c.coinsLocked);
        EXPECT_EQ(m.GetUnlockedDailySkinsCount(), c.dailyUnlocked);
        Skin* first = m.GetFirstLockedDailySkin();
        if (c.firstLockedDaily) {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->key, c.firstLockedDaily);
        } else {
            EXPECT_EQ(first, nullptr);
        }
    }
}

// Goes around Start(), because SetLists would replace the shipped lists with blank skins. Sizes
// are lower bounds, so the catalogue can grow without touching this test.
TEST_F(SkinsManagerTest, ShippedCatalogueHasTheListsNamesAndAdvertCounts) {
    SkinsManager::ResetInstance();
    SkinsManager& m = SkinsManager::Instance();
    m.OnStart(OrvexGameConfig{}.RewardedSkinCounts(), true, false);
    EXPECT_GE(m.coinsSkins.size(), 12u);
    EXPECT_GE(m.chestSkins.size(), 9u);
    EXPECT_GE(m.dailySkins.size(), 7u);
    ASSERT_GE(m.rewardedSkins.size(), 11u);
    std::vector<int> first11 = Prices(m.rewardedSkins);
    // The size was asserted to be at least 11, so this only cuts the list and never pads it with
    // zeros.
    first11.resize(11);
    EXPECT_EQ(first11, (std::vector<int>{1, 3, 5, 1, 2, 6, 2, 4, 3, 1, 3}));
    std::set<std::string> names;
    for (Skin* s : m.AllSkins()) {
        EXPECT_FALSE(s->name.empty()) << s->key;
        // insert() reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(s->name).second) << "two skins called " << s->name;
        EXPECT_TRUE(s->skinIcon) << s->key;
    }
}

// The default skin is coinsSkins[0], so a catalogue without coins skins would have nothing to fall
// back to. The file does hold a chest skin, and the message check ties the refusal to the missing
// list.
TEST_F(SkinsManagerTest, AFileWithoutCoinsSkinsIsRefused) {
    fs::create_directories(_dir);
    std::string path = (_dir / "skins.json").string();
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(R"({"chestSkins": [{"fluidMaterial": "FluidLiquid"}]})", f);
    std::fclose(f);
    // A separate manager, so the shared instance is not involved.
    SkinsManager m;
    std::string error;
    EXPECT_FALSE(m.Load(path, &error));
    EXPECT_NE(error.find("\"coinsSkins\": needs at least one skin"), std::string::npos) << error;
}

TEST(SkinIconTest, TheIconIsTintedOnlyByAVisibleLiquidColour) {
    auto icon = std::make_shared<Sprite>();
    struct Case {
        ColorF fluidColor, expected;
    };
    const ColorF before{0.2f, 0.3f, 0.4f, 1};
    // The limit is an alpha of exactly 0: 0.01 still replaces the whole colour, alpha included,
    // while 0 leaves the image as it was. The sprite is set in either case.
    const Case cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, 1}},
        {{1, 0, 0, 0.01f}, {1, 0, 0, 0.01f}},
        {{1, 0, 0, 0}, before},
    };
    for (const Case& c : cases) {
        Skin skin;
        skin.skinIcon = icon;
        skin.fluidColor = c.fluidColor;
        Image image;
        image.color = before;
        skin.InitImageWithSkinIcon(image);
        EXPECT_EQ(image.sprite, icon);
        EXPECT_EQ(image.color, c.expected) << c.fluidColor.a;
    }
}

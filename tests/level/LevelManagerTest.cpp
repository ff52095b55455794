/*
 * Drives the LevelManager singleton through picking and completing levels and checks what it hands
 * out next. Most tests first make a LevelTestFolder, which gives them an empty data folder and
 * resets the singletons. Settings written with RemoteSettings count only after Restart, while
 * progress stored in that folder outlasts it. From there the tests alternate GetNextLevelToPlay
 * with LevelCompleted, which moves the stored position and the counters that decide the kind of
 * the next level.
 */
#include <gtest/gtest.h>
#include <set>
#include "LevelTestFolder.h"
#include "level/LevelManager.h"
#include "level/LevelCoins.h"
#include "platform/runtime/Random.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "progression/UserProgress.h"

namespace {
// Sets the name alone, so completing it counts as a level of no special kind and raises the count
// of levels without coins.
LevelInfo Plain(const std::string& name) {
    LevelInfo info;
    info.name = name;
    return info;
}
} // namespace

TEST(LevelManagerTest, CatalogueHoldsTheFiftySevenLevelsInGameOrder) {
    const auto& levels = LevelManager::Levels();
    ASSERT_EQ(LevelManager::GetTotalLevelsCount(), 57);
    EXPECT_EQ(levels[0], "popart_n_001");
    EXPECT_EQ(levels[24], "popart_n_025");
    // Here position and number part ways: 029 sits at index 25 and 026 only at 30. An index has to
    // come from the catalogue, not from the digits in a name.
    EXPECT_EQ(levels[25], "popart_n_029");
    EXPECT_EQ(levels[30], "popart_n_026");
    EXPECT_EQ(levels[56], "popart_n_057");
    // A set drops repeats, so 57 names here as well as in the list mean that none is listed twice.
    std::set<std::string> unique(levels.begin(), levels.end());
    EXPECT_EQ(unique.size(), 57u);
    EXPECT_EQ(LevelManager::FindLevelIndex("POPART_N_029"), 25);
    EXPECT_EQ(LevelManager::FindLevelIndex("popart_n_058"), -1);
}

TEST(LevelManagerTest, NextLevelFollowsTheStoredProgress) {
    LevelTestFolder folder;
    LevelManager& m = LevelManager::Instance();
    // Fresh install: the first level, plain.
    LevelInfo first = m.GetNextLevelToPlay();
    EXPECT_EQ(first.name, "popart_n_001");
    EXPECT_EQ(first.numberInGame, 1);
    EXPECT_FALSE(first.CoinsLevel || first.KeyLevel || first.QuestLevel || first.GiftLevel);

    m.LevelCompleted(first);
    folder.Restart();
    EXPECT_EQ(LevelManager::Instance().GetNextLevelToPlay().name, "popart_n_002") << "progress survives a restart";
    EXPECT_EQ(UserProgress::Instance().GetInt("popart_n_001_completed", 0), 1);
    // The stored index counts from 0 while numberInGame counts from 1, so the first level is 0
    // here and 1 above.
    EXPECT_EQ(UserProgress::Instance().GetInt("last_completed_level_index", -1), 0);

    // After the last entry the list starts again.
    LevelManager::Instance().LevelCompleted(Plain("popart_n_057"));
    // popart_n_057 is entry 56 of 57, so the next position wraps to 0, and numberInGame starts
    // again at 1 instead of going on to 58.
    LevelInfo wrapped = LevelManager::Instance().GetNextLevelToPlay();
    EXPECT_EQ(wrapped.name, "popart_n_001");
    EXPECT_EQ(wrapped.numberInGame, 1);

    // A stored level that is no longer listed continues after the stored index.
    UserProgress::Instance().SetString("last_completed_level", "popart_n_999");
    // With no Restart after these writes, the manager has to look at the stored values when asked.
    // The unknown name gives no position, so index 9 leads to entry 10, which is popart_n_011.
    UserProgress::Instance().SetInt("last_completed_level_index", 9);
    EXPECT_EQ(LevelManager::Instance().GetNextLevelToPlay().name, "popart_n_011");
}

TEST(LevelManagerTest, CoinCounterMakesACoinLevelAndRulesOutKeyLevels) {
    LevelTestFolder folder;
    // A probability of 100 takes chance out of the key draw, and the empty lists keep quest and
    // gift levels from getting in the way.
    folder.RemoteSettings(R"({"key_level_probability": 100, "coin_level_after": 5, "quest_levels": "", "gift_levels": ""})");
    folder.Restart();
    // Fetched after Restart, because Restart resets the instance.
    LevelManager& m = LevelManager::Instance();
    for (int i = 1; i <= 4; ++i) m.LevelCompleted(Plain("popart_n_00" + std::to_string(i)));
    EXPECT_EQ(m.LevelsWithoutCoins(), 4);
    LevelInfo keyLevel = m.GetNextLevelToPlay();
    EXPECT_FALSE(keyLevel.CoinsLevel);
    EXPECT_TRUE(keyLevel.KeyLevel) << "a sure key draw with the coin counter below 5";

    // The flags in the completed info decide which counter starts over: a key level clears the key
    // count and still adds one to the coin count, 4 to 5, which makes the next level a coin level.
    m.LevelCompleted(keyLevel);
    EXPECT_EQ(m.LevelsWithoutCoins(), 5);
    EXPECT_EQ(m.LevelsWithoutKeys(), 0);
    LevelInfo coinLevel = m.GetNextLevelToPlay();
    EXPECT_TRUE(coinLevel.CoinsLevel);
    EXPECT_FALSE(coinLevel.KeyLevel) << "coin levels are never key levels, whatever the draw";
    m.LevelCompleted(coinLevel);
    EXPECT_EQ(m.LevelsWithoutCoins(), 0);
    EXPECT_EQ(m.LevelsWithoutKeys(), 1);
}

TEST(LevelManagerTest, QuestAndGiftLevelsOnlyUntilCompleted) {
    LevelTestFolder folder;
    // popart_n_002 stands in both lists to show which kind wins.
    folder.RemoteSettings(R"({"quest_levels": "popart_n_002", "gift_levels": "popart_n_002,POPART_N_003"})");
    folder.Restart();
    LevelManager& m = LevelManager::Instance();
    LevelInfo quest = m.GetLevelInfo("popart_n_002", -1);
    EXPECT_TRUE(quest.QuestLevel);
    EXPECT_FALSE(quest.GiftLevel) << "a quest level is not also a gift level";
    EXPECT_TRUE(m.GetLevelInfo("popart_n_003", -1).GiftLevel) << "names match ignoring case";
    m.LevelCompleted(quest);
    // Losing the quest flag must not let the gift list claim the level instead, though it still
    // names it.
    LevelInfo replay = m.GetLevelInfo("popart_n_002", -1);
    EXPECT_FALSE(replay.QuestLevel || replay.GiftLevel) << "a completed level is played again as a plain one";
}

TEST(LevelManagerTest, SkippedAndMissingLevelsArePassedOverWithoutHanging) {
    LevelTestFolder folder;
    std::string all;
    // The comma goes before each name but the first, so the list has no empty entry.
    for (const std::string& name : LevelManager::Levels()) all += (all.empty() ? "" : ",") + name;
    folder.RemoteSettings(R"({"skip_levels": "popart_n_003,popart_n_004"})");
    folder.Restart();
    LevelManager::Instance().LevelCompleted(Plain("popart_n_002"));
    EXPECT_EQ(LevelManager::Instance().GetNextLevelToPlay().name, "popart_n_005");

    // Levels without a file are passed over like skipped ones.
    LevelManager::Instance().SetAvailability([](const std::string& n) { return n != "popart_n_005"; });
    EXPECT_EQ(LevelManager::Instance().GetNextLevelToPlay().name, "popart_n_006");
    // This adds to the availability check and the skip list: 003 to 005 are still passed over, and
    // with 006 gone too the answer is 007.
    LevelManager::Instance().MarkUnavailable("popart_n_006");
    EXPECT_EQ(LevelManager::Instance().GetNextLevelToPlay().name, "popart_n_007");

    // Every level skipped: one cycle, then the level after the stored one anyway.
    folder.RemoteSettings("{\"skip_levels\": \"" + all + "\"}");
    folder.Restart();
    // The stored level is still 002, as progress outlasts the Restart, so 003 comes back although
    // the skip list names it.
    EXPECT_EQ(LevelManager::Instance().GetNextLevelToPlay().name, "popart_n_003");
}

TEST(LevelManagerTest, EditorLevelInfoIsAnUnlockedGiftLevel) {
    LevelTestFolder folder;
    LevelInfo info = LevelManager::Instance().CreateLevelInfoForEditorLevel("popart_n_010");
    EXPECT_TRUE(info.GiftLevel);
    EXPECT_FALSE(info.lockedLevel);
    EXPECT_EQ(info.numberInGame, 10);
}

TEST(LevelManagerTest, TheShippedConfigurationShowsEveryRewardPathInTheFirstTwentyLevels) {
    LevelTestFolder folder;  // no remote document of its own: the shipped one
    // A fixed seed makes the random draws the same on each run.
    Random::InitState(7);
    LevelManager& m = LevelManager::Instance();
    m.SetAvailability([](const std::string& name) { return Files::Exists(Assets::Path("levels/" + name + ".json")); });
    int gifts = 0, quests = 0, coins = 0, keys = 0;
    std::string kinds;
    for (int play = 1; play <= 20; ++play) {
        LevelInfo info = m.GetNextLevelToPlay();
        // An info can carry both flags. Clearing one counts the level once, and LevelCompleted
        // below receives the changed info.
        if (info.CoinsLevel) info.QuestLevel = false;  // as the controller plays it
        gifts += info.GiftLevel, quests += info.QuestLevel, coins += info.CoinsLevel, keys += info.KeyLevel;
        // The first 9 characters are "popart_n_", so a gift level 003 adds "003g ". The string
        // shows the whole run when a count below falls short.
        kinds += info.name.substr(9) + (info.GiftLevel ? "g " : info.QuestLevel ? "q " : info.CoinsLevel ? "c " : info.KeyLevel ? "k " : " ");
        m.LevelCompleted(info);
    }
    EXPECT_GE(gifts, 1) << kinds;
    EXPECT_GE(quests, 1) << kinds;
    EXPECT_GE(coins, 2) << kinds;
    EXPECT_GE(keys, 1) << kinds;
    EXPECT_GT(LevelCoins::Earned(0, true, OrvexApp::GameConfig()), 0) << "a coins level without coin items pays too";
}

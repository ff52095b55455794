#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "platform/runtime/Log.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"
#include "progression/UserProgress.h"

namespace fs = std::filesystem;

namespace {

class UserProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-progress-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        ASSERT_TRUE(DataFolder::SetPath(_dir.string()));
        UserProgress::ResetInstance();
        Log::SetQuiet(true);
        Log::SetListener([this](LogLevel, const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
        UserProgress::ResetInstance();
        fs::remove_all(_dir);
    }
    /// A new process: the store is loaded again from the data folder.
    UserProgress& Restart() {
        UserProgress::ResetInstance();
        return UserProgress::Instance();
    }
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().rfind("game.gd.unreadable-", 0) == 0) found.push_back(e.path());
        return found;
    }

    fs::path _dir;
    std::vector<std::string> _log;
};

void ExpectFreshInstall(const UserProgress& p) {
    EXPECT_EQ(p.Coins(), 0);
    EXPECT_EQ(p.KeysCount(), 0);
    EXPECT_EQ(p.GetString("current_skin"), "");
    EXPECT_EQ(p.GetInt("last_completed_level_index", -1), -1);
    EXPECT_TRUE(p.EnableBloom());
    EXPECT_TRUE(p.EnableRetroCamera());
    EXPECT_TRUE(p.EnableSound());
}

TEST_F(UserProgressTest, FreshInstallHasDefaultsAndWritesNothing) {
    ExpectFreshInstall(UserProgress::Instance());
    EXPECT_FALSE(Files::Exists(UserProgress::FilePath()));
    EXPECT_EQ(UserProgress::FilePath(), DataFolder::Path() + "game.gd");
}

TEST_F(UserProgressTest, KeysCountIsClampedAndStoredZeroBeatsTheDefault) {
    UserProgress& p = UserProgress::Instance();
    for (auto [set, stored] : std::vector<std::pair<int, int>>{{5, 3}, {-2, 0}, {2, 2}, {3, 3}}) {
        p.SetKeysCount(set);
        EXPECT_EQ(p.GetInt("KeysCount", 99), stored) << set;
    }
    p.SetEnableBloom(false);
    EXPECT_EQ(p.GetInt("EnableBloom", 1), 0);
    EXPECT_FALSE(p.EnableBloom());
}

TEST_F(UserProgressTest, SavedValuesSurviveARestartAndClearGivesAFreshInstall) {
    UserProgress& p = UserProgress::Instance();
    p.SetCoins(420);
    p.SetKeysCount(2);
    p.SetString("current_skin", "chest_skin_1");
    p.SetInt("popart_n_003_completed", 1);
    p.SaveToDisk();
    EXPECT_FALSE(Files::Exists(UserProgress::FilePath() + ".tmp"));
    UserProgress& again = Restart();
    EXPECT_EQ(again.Coins(), 420);
    EXPECT_EQ(again.KeysCount(), 2);
    EXPECT_EQ(again.GetString("current_skin"), "chest_skin_1");
    EXPECT_EQ(again.GetInt("popart_n_003_completed", 0), 1);
    again.Clear();
    ExpectFreshInstall(Restart());
}

TEST_F(UserProgressTest, UnreadableFileIsKeptAsideAndTheGameStartsEmpty) {
    ProgressMaps maps;
    maps.IntValues["Coins"] = 999;
    std::string good = ProgressFile::Encode(maps);
    std::string damaged = good.substr(0, good.size() / 2);
    ASSERT_TRUE(Files::WriteAll(UserProgress::FilePath(), damaged));

    UserProgress& p = UserProgress::Instance();
    ExpectFreshInstall(p);
    std::vector<fs::path> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    std::string kept;
    ASSERT_TRUE(Files::ReadAll(aside[0].string(), kept));
    EXPECT_EQ(kept, damaged);
    ASSERT_EQ(_log.size(), 1u);
    EXPECT_NE(_log[0].find("byte "), std::string::npos) << _log[0];
    EXPECT_NE(_log[0].find(aside[0].filename().string()), std::string::npos) << _log[0];

    p.SetCoins(7);
    p.SaveToDisk();
    EXPECT_EQ(Restart().Coins(), 7);
    EXPECT_EQ(Aside().size(), 1u);
}

TEST_F(UserProgressTest, FailedSavesAreSilentLoggedOnceAndKeepMemory) {
    UserProgress& p = UserProgress::Instance();
    p.SetCoins(10);
    p.SaveToDisk();
    // A folder in the file's place makes every replace fail.
    fs::remove(UserProgress::FilePath());
    fs::create_directory(UserProgress::FilePath());
    p.SetCoins(11);
    p.SaveToDisk();
    p.SaveToDisk();
    EXPECT_EQ(p.Coins(), 11);
    EXPECT_EQ(_log.size(), 1u);
    EXPECT_FALSE(Files::Exists(UserProgress::FilePath() + ".tmp"));
    fs::remove(UserProgress::FilePath());
    p.SaveToDisk();
    EXPECT_EQ(Restart().Coins(), 11);
}

} // namespace

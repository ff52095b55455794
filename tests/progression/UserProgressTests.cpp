/*
 * Tests the saved player progress against a real data folder: defaults, saving, restarts, damaged
 * files, failing saves and competing writers. The fixture points DataFolder at a folder of its own
 * for each test and collects log lines, as several rules concern how often and with what words a
 * problem is logged. UserProgress is a single shared instance that loads from the data folder, so
 * a test that prepares a file on disk must do so before it first calls Instance() or Restart().
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/system/AtomicFile.h"
#include <vector>
#include "platform/runtime/Log.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"
#include "progression/UserProgress.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty data folder, a store not yet loaded and a record of the log.
class UserProgressTest : public ::testing::Test {
protected:
    // The folder name joins process id and test name, so tests run in parallel don't share files.
    // The path is set before anything loads the store, and ResetInstance drops what an earlier
    // test had loaded from another folder.
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-progress-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        ASSERT_TRUE(DataFolder::SetPath(_dir.string()));
        UserProgress::ResetInstance();
        Log::SetQuiet(true);
        Log::SetListener([this](LogLevel, const std::string& line) { _log.push_back(line); });
    }
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override {
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
        UserProgress::ResetInstance();
        fs::remove_all(_dir);
    }
    /// A new process: the store is loaded again from the data folder.
    UserProgress& Restart() {
        // Values that were set but not saved are lost here, which is what lets the tests tell disk
        // from memory. Go on with the returned reference, not with one taken before.
        UserProgress::ResetInstance();
        return UserProgress::Instance();
    }
    // Finds entries whose name starts with the prefix; rfind with position 0 can match only at the
    // start. The order of the result is unspecified, and a missing folder makes the iterator
    // throw.
    std::vector<fs::path> Named(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        return found;
    }
    // What the load has renamed out of the way because it could not be read.
    std::vector<fs::path> Aside() const { return Named("game.gd.unreadable-"); }

    fs::path _dir;
    // Holds lines of every level since SetUp, so a size check also fails on an unexpected message.
    std::vector<std::string> _log;
};

void ExpectFreshInstall(const UserProgress& p) {
    EXPECT_EQ(p.Coins(), 0);
    EXPECT_EQ(p.KeysCount(), 0);
    EXPECT_EQ(p.GetString("current_skin"), "");
    // The fallback of -1 comes back only if no other value is stored under the key.
    EXPECT_EQ(p.GetInt("last_completed_level_index", -1), -1);
    EXPECT_FALSE(p.EnableBloom()) << "the camera effects start off";
    EXPECT_FALSE(p.EnableRetroCamera());
    EXPECT_TRUE(p.EnableSound());
}

TEST_F(UserProgressTest, FreshInstallHasDefaultsAndWritesNothing) {
    ExpectFreshInstall(UserProgress::Instance());
    // Loading and reading defaults must not create the file; only a save does.
    EXPECT_FALSE(Files::Exists(UserProgress::FilePath()));
    EXPECT_EQ(UserProgress::FilePath(), DataFolder::Path() + "game.gd");
}

TEST_F(UserProgressTest, KeysCountIsClampedAndStoredZeroBeatsTheDefault) {
    UserProgress& p = UserProgress::Instance();
    // Counts are held within 0 to 3: 5 is stored as 3 and -2 as 0. The fallback of 99 can't result
    // from clamping, so it would show that nothing was stored.
    for (auto [set, stored] : std::vector<std::pair<int, int>>{{5, 3}, {-2, 0}, {2, 2}, {3, 3}}) {
        p.SetKeysCount(set);
        EXPECT_EQ(p.GetInt("KeysCount", 99), stored) << set;
    }
    p.SetEnableBloom(false);
    // Switches are kept as integers. The fallback is the opposite of the stored value, so a stored
    // 0 that was treated as missing would show up as 1.
    EXPECT_EQ(p.GetInt("EnableBloom", 1), 0);
    EXPECT_FALSE(p.EnableBloom());
    p.SetEnableRetroCamera(true);
    EXPECT_EQ(p.GetInt("EnableRetroCamera", 0), 1);
    EXPECT_TRUE(p.EnableRetroCamera());
}

TEST_F(UserProgressTest, SavedValuesSurviveARestartAndClearGivesAFreshInstall) {
    UserProgress& p = UserProgress::Instance();
    p.SetCoins(420);
    p.SetKeysCount(2);
    p.SetString("current_skin", "chest_skin_1");
    p.SetInt("popart_n_003_completed", 1);
    p.SaveToDisk();
    EXPECT_TRUE(Named("game.gd.tmp").empty()) << "a failed save leaves no temporary file";
    UserProgress& again = Restart();
    EXPECT_EQ(again.Coins(), 420);
    EXPECT_EQ(again.KeysCount(), 2);
    EXPECT_EQ(again.GetString("current_skin"), "chest_skin_1");
    EXPECT_EQ(again.GetInt("popart_n_003_completed", 0), 1);
    // No SaveToDisk follows, so the fresh state after the restart shows that Clear itself takes
    // effect on disk.
    again.Clear();
    ExpectFreshInstall(Restart());
}

TEST_F(UserProgressTest, UnreadableFileIsKeptAsideAndTheGameStartsEmpty) {
    ProgressMaps maps;
    maps.IntValues["Coins"] = 999;
    std::string good = ProgressFile::Encode(maps);
    // Half of a valid encoding, so the reader runs out of data partway.
    std::string damaged = good.substr(0, good.size() / 2);
    ASSERT_TRUE(Files::WriteAll(UserProgress::FilePath(), damaged));

    UserProgress& p = UserProgress::Instance();
    ExpectFreshInstall(p);
    std::vector<fs::path> aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    std::string kept;
    ASSERT_TRUE(Files::ReadAll(aside[0].string(), kept));
    // The bytes set aside must be exactly those found, so that the player's data can still be
    // examined or recovered.
    EXPECT_EQ(kept, damaged);
    ASSERT_EQ(_log.size(), 1u);
    // The single log line has to tell both where reading stopped and under which name the file was
    // kept.
    EXPECT_NE(_log[0].find("byte "), std::string::npos) << _log[0];
    EXPECT_NE(_log[0].find(aside[0].filename().string()), std::string::npos) << _log[0];

    p.SetCoins(7);
    p.SaveToDisk();
    EXPECT_EQ(Restart().Coins(), 7);
    // The save put a readable file in place, so the second load sets nothing more aside.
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
    // Two saves failed but only one line was logged, which keeps a lasting fault from flooding the
    // log.
    EXPECT_EQ(_log.size(), 1u);
    EXPECT_TRUE(Named("game.gd.tmp").empty()) << "a failed save leaves no temporary file";
    fs::remove(UserProgress::FilePath());
    // Once the obstacle is gone the next save works again, and 11, held only in memory until now,
    // reaches the disk.
    p.SaveToDisk();
    EXPECT_EQ(Restart().Coins(), 11);
}

// The load happens in the child process of EXPECT_EXIT, so the dropped user rights and the loaded
// store do not affect the other tests. The group is changed before the user, because without root
// the group could no longer be changed. Exit code 3 means the rights could not be dropped, 4 that
// the coins were lost from memory. Quiet mode is off in the child because the expected message is
// matched against its standard error.
TEST_F(UserProgressTest, AnUnreadableFileThatCannotBeRenamedStaysInPlaceUntouched) {
    std::string damaged = ProgressFile::Encode({}).substr(0, 40);
    ASSERT_TRUE(Files::WriteAll(UserProgress::FilePath(), damaged));
    // Renaming an entry needs write permission on its folder, not on the file, so taking that away
    // blocks setting the file aside while it stays readable.
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // A folder the player may read but not change. Root changes any folder, so the load runs as nobody.
    EXPECT_EXIT(
        {
            Log::SetQuiet(false);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            UserProgress& p = UserProgress::Instance();
            p.SetCoins(5);
            p.SaveToDisk();
            std::_Exit(p.Coins() == 5 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "cannot be read .*byte .* nor renamed .*left it in place");
    // Without write permission TearDown could not delete the folder's contents.
    fs::permissions(_dir, fs::perms::owner_all);
    std::string now;
    ASSERT_TRUE(Files::ReadAll(UserProgress::FilePath(), now));
    // The child also called SaveToDisk, which must not have replaced the damaged file.
    EXPECT_EQ(now, damaged);
    EXPECT_TRUE(Aside().empty()) << "no copy, empty or not, claims to hold the file";
}

TEST_F(UserProgressTest, FoldersAndOversizedFilesAreNamedForWhatTheyAre) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const std::string& path);
        const char* mustContain;
    };
    Case cases[] = {
        {[](const std::string& path) { fs::create_directory(path); }, "is a folder"},
        {[](const std::string& path) {
             ASSERT_TRUE(Files::WriteAll(path, ""));
             fs::resize_file(path, 100u << 20);  // sparse: nothing is written, the size is what counts
         },
         "is 104857600 bytes, more than the 16777216"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder and log, so the counts of one below belong to this
        // case alone.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        c.make(UserProgress::FilePath());
        _log.clear();
        ExpectFreshInstall(Restart());
        ASSERT_EQ(_log.size(), 1u);
        EXPECT_NE(_log[0].find(c.mustContain), std::string::npos) << _log[0];
        EXPECT_EQ(Aside().size(), 1u);
    }
}

TEST_F(UserProgressTest, WritersAtOnceNeverFailAndStaleTemporariesGoAtStart) {
    std::string path = UserProgress::FilePath();
    fs::create_directories(_dir);
    std::string a = ProgressFile::Encode({{{"Coins", 1}}, {}, {}}), b = ProgressFile::Encode({{{"Coins", 2}}, {}, {}});
    int failures = 0;
    // Two threads replace the same file at once. `failures` needs no lock: only this thread
    // changes it, and it is read after join.
    std::thread other([&] {
        std::string error;
        for (int i = 0; i < 100; ++i) failures += !AtomicFile::Write(path, b, &error);
    });
    std::string error;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(AtomicFile::Write(path, a, &error)) << error;
    other.join();
    EXPECT_EQ(failures, 0);
    std::string last;
    ASSERT_TRUE(Files::ReadAll(path, last));
    // Whichever writer came last, the file must be one complete version, never a mixture.
    EXPECT_TRUE(last == a || last == b);

    // Yields the id of a process that has ended, to stand for a writer killed before it could
    // clean up. _Exit keeps the child from running the test program's exit handlers.
    pid_t gone = ::fork();
    if (gone == 0) std::_Exit(0);
    ::waitpid(gone, nullptr, 0);
    // The bare temporary name and the one with the ended process's id are stale and must go. The
    // one with our own id may belong to a write in progress, and "-notes" does not have the form
    // of a writer's file, so both stay.
    for (std::string name : {std::string("game.gd.tmp"), "game.gd.tmp-" + std::to_string(gone) + "-a1b2c3",
                             "game.gd.tmp-" + std::to_string(::getpid()) + "-a1b2c3", std::string("game.gd.tmp-notes")})
        ASSERT_TRUE(Files::WriteAll((_dir / name).string(), "x"));
    // The restart does the cleaning. The coins are 1 if `a` was written last and 2 if it was `b`.
    EXPECT_EQ(Restart().Coins(), 1 + (last == b));
    std::vector<fs::path> left = Named("game.gd.tmp");
    ASSERT_EQ(left.size(), 2u) << "only the killed writers' files go";
    for (const fs::path& f : left) EXPECT_TRUE(f.filename() == "game.gd.tmp-" + std::to_string(::getpid()) + "-a1b2c3" ||
                                               f.filename() == "game.gd.tmp-notes") << f;
}

} // namespace

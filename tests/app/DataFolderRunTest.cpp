/*
 * Starts the built game as a child process on a scratch data folder and judges it by exit code,
 * captured output and what it leaves in that folder. The scratch folder holds a data subfolder for
 * the game, and the captured output goes beside it, so a listing of data shows what the game
 * itself put there. Some tests first seed a progress file or take the folder's lock, then call
 * RunGame. Progress is written and dumped through the binary's own commands, so the tests compare
 * bytes or printed JSON without knowing the file's format.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {

// The game binary on a data folder of its own: what one run may do to a folder another run or the player
// owns.
class DataFolderRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side apart. Clearing
        // first drops what a killed run with the same id may have left.
        _dir = fs::temp_directory_path() / ("pourline-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
    }
    void TearDown() override { fs::remove_all(_dir); }

    // code is the exit status, or -1 when the shell did not exit normally.
    struct Run {
        int code;
        std::string output;
    };
    // The options go to the shell unquoted, so it splits them into arguments. The input and the
    // folder path sit in single quotes and must not contain one themselves.
    Run RunGame(const std::string& options, const std::string& input = "") {
        const std::string out = (_dir / "output.txt").string();
        std::string command = "SDL_VIDEODRIVER=offscreen " + std::string(POURLINE_BINARY) + " " + options + " --data-dir '" +
                              (_dir / "data").string() + "' > '" + out + "' 2>&1";
        // The game stays last in the pipe, because the shell reports the last command's status and
        // the redirection has to apply to the game, not to echo.
        if (!input.empty()) command = "echo '" + input + "' | " + command;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so it has to be unpacked before a
        // test can compare it with 1 or 2.
        Run r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ""};
        Files::ReadAll(out, r.output);
        return r;
    }
    std::string Progress() const {
        std::string bytes;
        Files::ReadAll((_dir / "data" / "game.gd").string(), bytes);
        return bytes;
    }
    fs::path _dir;
};

TEST_F(DataFolderRunTest, AMadeUpRunLeavesTheProgressFileAsItWas) {
    const std::string progress = (_dir / "data" / "game.gd").string();
    const int wrote = std::system(("echo '{\"IntValues\": {\"Coins\": 7}, \"FloatValues\": {}, \"StringValues\": {\"current_skin\": \"x\"}}' | " +
                                   std::string(POURLINE_BINARY) + " progress write '" + progress + "'").c_str());
    ASSERT_EQ(wrote, 0);
    const std::string before = Progress();
    // Two empty strings would compare equal below, so the seeded file must be shown to have
    // content first.
    ASSERT_FALSE(before.empty());
    for (const char* run : {"--screen home --headless --frames 30", "--screen customise-coins --headless --frames 30",
                            "--screen banner --headless --frames 30", "--ui-gallery --headless --frames 30",
                            "--sandbox --headless --frames 30"}) {
        const Run r = RunGame(run);
        EXPECT_EQ(Progress(), before) << run << "\n" << r.output;
        // A lock file left behind fails here too, as just the progress file and the log are
        // accepted.
        for (const auto& entry : fs::directory_iterator(_dir / "data")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "game.gd" || name == "pourline.log") << run << " left " << name;
        }
    }
}

TEST_F(DataFolderRunTest, ASecondGameOnTheSameFolderIsRefusedAndATakenOneIsFreedWithItsProcess) {
    // This process holds the folder, as a running game does.
    const std::string lock = (_dir / "data" / "pourline.lock").string();
    // flock ties the lock to this open of the file, so another open of the same file in the child
    // conflicts with it.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    for (const char* run : {"--headless --frames 3", "--headless --level popart_n_001 --frames 3"}) {
        const Run r = RunGame(run);
        EXPECT_EQ(r.code, 1) << run;
        EXPECT_NE(r.output.find("already running with the data folder"), std::string::npos) << r.output;
    }
    // Made-up runs and tools that only read go on.
    EXPECT_EQ(RunGame("--screen home --headless --frames 3").code, 0);
    ::close(fd);
    // Closing the descriptor dropped the lock but left the file on disk, so this run also shows
    // that a lock file nobody holds does not block a start.
    const Run r = RunGame("--headless --frames 3");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(DataFolderRunTest, ALevelIsANameInTheLevelsFolderOnly) {
    // The last name leads back into the levels folder and is refused all the same: what counts is
    // the name as written, not where the path ends up.
    for (const char* level : {"MasterScene", "Home", "../../outside/evil", "../levels/popart_n_001"}) {
        const Run r = RunGame(std::string("--headless --frames 3 --level ") + level);
        EXPECT_EQ(r.code, 1) << level;
        EXPECT_NE(r.output.find(std::string("--level ") + level), std::string::npos) << r.output;
    }
}

TEST_F(DataFolderRunTest, APlayThroughCompletesEveryLevelAndTakesTheRewardsOnTheWay) {
    const Run r = RunGame("--headless --play-through");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("skipped), "), std::string::npos) << r.output;
    // Every shipped level is won by its own solution, in the catalogue's order, and the progress file says so.
    EXPECT_NE(r.output.find("  1 popart_n_001   won at frame"), std::string::npos) << r.output;
    // The leading space matters: without it "10 skipped)" would match as well.
    EXPECT_NE(r.output.find(" 0 skipped)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("stalled"), std::string::npos) << r.output;
    const std::string dump = (_dir / "dump.txt").string();
    // Just standard output is redirected, so the file holds the dump without anything printed to
    // standard error.
    ASSERT_EQ(std::system((std::string(POURLINE_BINARY) + " progress dump '" + (_dir / "data" / "game.gd").string() +
                           "' > '" + dump + "'").c_str()),
              0);
    std::string progress;
    Files::ReadAll(dump, progress);
    EXPECT_NE(progress.find("\"popart_n_012_completed\": 1"), std::string::npos) << progress;
    // The gift after the third level was opened, and its coins and the coins levels' were banked.
    EXPECT_NE(progress.find("\"GiftOpenCount\": 1"), std::string::npos) << progress;
    EXPECT_EQ(progress.find("\"Coins\": 0"), std::string::npos) << progress;
}

TEST_F(DataFolderRunTest, APlayThroughRefusesAFolderThatHoldsAPlayersProgress) {
    const std::string progress = (_dir / "data" / "game.gd").string();
    ASSERT_EQ(std::system(("echo '{\"IntValues\": {\"Coins\": 7}, \"FloatValues\": {}, \"StringValues\": {}}' | " +
                           std::string(POURLINE_BINARY) + " progress write '" + progress + "'").c_str()),
              0);
    const std::string before = Progress();
    const Run r = RunGame("--headless --play-through");
    // This refusal has a code of its own: 2, where the held folder and the bad level names above
    // give 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("already holds progress"), std::string::npos) << r.output;
    EXPECT_EQ(Progress(), before);
}

} // namespace

/*
 * Drives the editor from the command line as a child process: a JSON list of actions goes in, and
 * the exit code, the printed text and the files in the levels folder come out. The scratch assets
 * folder links the shipped assets but starts with an empty levels folder, so a level file found
 * there was either saved by the editor or copied in by the test. One test builds and validates a
 * level, one draws the editor offscreen, and one checks that a refused action ends the script
 * before its save.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {
// The editor without a window, run as a designer's script would run it, on a working copy with no levels.
class EditorScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-edit-script-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "assets" / "levels");
        for (const auto& entry : fs::directory_iterator(POURLINE_ASSETS_DIR))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), _dir / "assets" / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Returns the exit code, or -1 when the shell did not exit normally. The arguments are passed
    // to the shell as they are, so a path inside them needs its own quotes.
    int Run(const std::string& arguments, std::string& output) {
        const std::string log = (_dir / "output.txt").string();
        const std::string command = "SDL_VIDEODRIVER=offscreen " + std::string(POURLINE_BINARY) + " " + arguments +
                                    " --assets '" + (_dir / "assets").string() + "' > '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        Files::ReadAll(log, output);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Takes the bare list of actions and wraps it in the object the editor reads. The level is
    // popart_n_001 each time, and actions.json is overwritten, so one test can run several scripts
    // in turn.
    int RunScript(const std::string& actions, std::string& output) {
        EXPECT_TRUE(Files::WriteAll((_dir / "actions.json").string(), "{\"actions\": [" + actions + "]}"));
        return Run("--edit popart_n_001 --script '" + (_dir / "actions.json").string() + "'", output);
    }
    fs::path _dir;
};
} // namespace

// From nothing: a floor, a tap and a fly, a stroke recorded as the solution, saved; the validator passes
// the saved level.
TEST_F(EditorScriptTest, BuildsALevelFromNothingThatPassesValidation) {
    std::string output;
    // Each stroke point is x, y and frame, and the frames must not go backwards; here they run
    // from 30 to 38, one per point. The coin is added and undone at once to show that undone work
    // stays out of the saved file. The solution is recorded after the last piece is in place, and
    // the check runs before the save.
    ASSERT_EQ(RunScript(R"(
        {"do": "add", "template": "wall-box", "name": "Floor", "at": [0, -250]},
        {"do": "set", "piece": "Floor", "component": "PolygonCollider2D", "field": "points",
         "value": [[-170, -10], [-170, 10], [170, 10], [170, -10]]},
        {"do": "add", "template": "tap", "at": [-90, 190]},
        {"do": "add", "template": "fly", "at": [60, -60]},
        {"do": "add", "template": "coin", "at": [0, 0]},
        {"do": "undo"},
        {"do": "record-solution", "strokes": [[[-100, 175, 30], [-80, 150, 31], [-60, 120, 32], [-40, 90, 33],
          [-20, 55, 34], [0, 20, 35], [15, -10, 36], [30, -35, 37], [45, -50, 38]]]},
        {"do": "check"},
        {"do": "save"})", output), 0) << output;
    EXPECT_NE(output.find("record-solution: solved at frame"), std::string::npos) << output;
    EXPECT_NE(output.find("popart_n_001   ok"), std::string::npos) << "the check's verdict\n" << output;
    std::string saved;
    ASSERT_TRUE(Files::ReadAll((_dir / "assets" / "levels" / "popart_n_001.json").string(), saved));
    EXPECT_EQ(saved.find("Coin"), std::string::npos) << "the undone coin was saved";
    EXPECT_TRUE(fs::exists(_dir / "assets" / "levels" / "popart_n_001.solution.json"));
    // A new process reads the level back from disk, so the verdict no longer depends on anything
    // the editor held in memory.
    ASSERT_EQ(Run("validate-levels popart_n_001", output), 0) << output;
    EXPECT_NE(output.find("popart_n_001   ok"), std::string::npos) << output;
}

// The window's editor, drawn offscreen on a shipped level: it opens, lays out and draws without an error.
TEST_F(EditorScriptTest, TheWindowOpensAShippedLevel) {
    // The level goes in without its recorded solution, so the editor has to open it from the level
    // file alone.
    fs::copy_file(fs::path(POURLINE_ASSETS_DIR) / "levels" / "popart_n_005.json", _dir / "assets" / "levels" / "popart_n_005.json");
    const fs::path picture = _dir / "editor.png";
    std::string output;
    ASSERT_EQ(Run("--edit popart_n_005 --headless --frames 60 --screenshot '" + picture.string() + "'", output), 0) << output;
    EXPECT_TRUE(fs::exists(picture)) << output;
    // An exit code of 0 does not rule out a problem that was merely printed, so the text is
    // searched too.
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

// A refused action stops the script with its reason, and nothing is saved.
TEST_F(EditorScriptTest, ARefusedActionStopsTheScriptWithItsReason) {
    std::string output;
    // The save comes after the action that is refused, so a level file on disk would mean the
    // script had gone on.
    EXPECT_EQ(RunScript(R"({"do": "add", "template": "tap"},
        {"do": "set", "piece": "Tap", "component": "PointEmitter", "field": "particleSpeed", "value": "fast"},
        {"do": "save"})", output), 1);
    // Actions are counted from 1: the add is action 1 and the refused set is action 2.
    EXPECT_NE(output.find(R"(action 2 (set): )"), std::string::npos) << output;
    EXPECT_NE(output.find(R"(field "particleSpeed": expected a number)"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(_dir / "assets" / "levels" / "popart_n_001.json"));
    // The second point's frame, 30, comes before the first one's, 40. Nothing was saved above, so
    // this script starts from an empty level as well.
    EXPECT_EQ(RunScript(R"({"do": "record-solution", "strokes": [[[0, 0, 40], [0, 0, 30]]]})", output), 1);
    EXPECT_NE(output.find("is earlier than the point before it"), std::string::npos) << output;
}

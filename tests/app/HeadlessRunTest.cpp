/*
 * Starts the real game binary in a child process and judges it by its exit code, its output and
 * the screenshot it leaves. The fixture gives each test its own copy of the assets and a data
 * folder under the temp directory, so a test can damage files without touching the originals.
 * Replace makes the damage, RunGame runs three sandbox frames and collects the result.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {

// Runs the game binary on a damaged copy of the assets, as a level check or a script would.
class HeadlessRunTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time apart. Leftovers go first, since
    // the copy fails on files that already exist.
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-headless-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        fs::copy(POURLINE_ASSETS_DIR, _dir / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(_dir); }

    struct Run {
        int code;
        std::string output;
    };
    // The output file takes both streams, so errors are found wherever the game prints them.
    // `options` goes to the shell as it is, and the caller must quote paths in it.
    Run RunGame(const std::string& options) {
        std::string log = (_dir / "output.txt").string();
        std::string command = std::string(POURLINE_BINARY) + " --sandbox --headless --frames 3 --data-dir '" +
                              (_dir / "data").string() + "' " + options + " > '" + log + "' 2>&1";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256 and WEXITSTATUS turns it back into 1. A status that is no normal exit becomes -1,
        // which matches neither expected code.
        Run r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ""};
        Files::ReadAll(log, r.output);
        return r;
    }
    // Changes the first match only. The text must be there: if the shipped asset is reworded, the
    // test fails here instead of running on undamaged files.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) {
        std::string path = (_dir / "assets" / relative).string(), text;
        ASSERT_TRUE(Files::ReadAll(path, text));
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ASSERT_TRUE(Files::WriteAll(path, text.replace(at, from.size(), to)));
    }

    fs::path _dir;
};

TEST_F(HeadlessRunTest, ALoadErrorFailsTheRunAndWritesNoScreenshot) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string options;
        const char* mustSay;
    };
    // The damage is kept as a function and done later, on the fresh copy made for its row. 1e39 is
    // valid JSON and fits a double, but lies beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"unknown component", [&] { Replace("scenes/Sandbox.json", R"("type": "Fluid")", R"("type": "Fluidd")"); }, "",
         "unknown component type \"Fluidd\""},
        {"infinite position", [&] { Replace("scenes/Sandbox.json", R"("position": [-70, 215])", R"("position": [1e39, 215])"); }, "",
         "object \"Tap\", field \"position\": 1e+39 is not a finite number"},
        {"malformed scene", [&] { Replace("scenes/Sandbox.json", "\"objects\"", "objects"); }, "", "Sandbox.json"},
        {"missing scene", [&] { fs::remove(_dir / "assets/scenes/Sandbox.json"); }, "", "Sandbox"},
        {"missing art", [&] { Replace("scenes/Sandbox.json", R"("art": "tap")", R"("art": "no-such-tap")"); }, "", "no-such-tap"},
        {"bad fluid settings", [&] { Replace("settings.json", R"("capacity": 5000)", R"("capacity": -5)"); }, "", "capacity"},
        {"skin past the last", [] {}, "--skin 999", "--skin 999: there are "},
        {"missing assets folder", [] {}, "--assets /nonexistent/assets", "/nonexistent/assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand to start each row from whole assets; otherwise the damage of earlier rows
        // would pile up and hide the error being looked for.
        TearDown();
        SetUp();
        c.damage();
        for (bool screenshot : {false, true}) {
            std::string png = (_dir / "shot.png").string();
            // The row's options come last, so that the --assets of the missing-folder row replaces
            // the one given here.
            Run r = RunGame("--assets '" + (_dir / "assets").string() + "' " + c.options +
                            (screenshot ? " --screenshot '" + png + "'" : ""));
            EXPECT_EQ(r.code, 1) << r.output;
            EXPECT_NE(r.output.find(c.mustSay), std::string::npos) << r.output;
            EXPECT_FALSE(fs::exists(png));
        }
    }
}

// The counterpart of the test above: the same command on undamaged assets succeeds, so the
// failures there come from the damage.
TEST_F(HeadlessRunTest, ACleanRunExitsZeroAndWritesTheScreenshot) {
    std::string png = (_dir / "shot.png").string();
    Run r = RunGame("--assets '" + (_dir / "assets").string() + "' --screenshot '" + png + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(png));
}

} // namespace

/*
 * Copies the program and its assets into installed and shipped folder layouts and runs it from
 * there as a child process. Program and CopyAssets build the layout, RunProgram or RunHeadless
 * starts the game, and the tests then read the captured output, the log in the data folder and a
 * snapshot of the other files. Taking FilesOutsideData before and after a run shows whether it
 * wrote where it may not.
 */
#include "platform/system/Files.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The game copied out of its build folder into the layouts it is installed or shipped in, run as a player
// would: from there it must find its assets without the source tree, and write nowhere but its data folder.
class InstalledGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-installed-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
    }
    void TearDown() override { fs::remove_all(_dir); }

    // A copy, not a link: the game finds its folder from the real path of the running program.
    fs::path Program(const std::string& folder) {
        // copy_file throws if the target exists, so a folder can take the program once between one
        // SetUp and the next.
        fs::create_directories(_dir / folder);
        fs::copy_file(POURLINE_BINARY, _dir / folder / "pourline");
        return _dir / folder / "pourline";
    }
    void CopyAssets(const std::string& folder) {
        // Just the parent is made here: fs::copy creates the last folder itself but not the ones
        // above it.
        fs::create_directories((_dir / folder).parent_path());
        fs::copy(POURLINE_ASSETS_DIR, _dir / folder, fs::copy_options::recursive);
    }

    struct Run {
        int code;
        std::string output;
    };
    Run RunProgram(const fs::path& program, const std::string& options) {
        const std::string out = (_dir / "output.txt").string();
        // Starting in / keeps the test's own working directory from helping the game to find its
        // assets. No video driver is set here, so the game inherits the one in the tests'
        // environment.
        const std::string command = "cd / && '" + program.string() + "' " + options + " > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        Run r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ""};
        Files::ReadAll(out, r.output);
        return r;
    }
    // The debug log is switched on because the line naming the chosen assets folder is printed as
    // a debug message. The two frames let the run end by itself.
    Run RunHeadless(const fs::path& program, const std::string& options = "") {
        return RunProgram(program,
                          "--headless --frames 2 --debug-log --data-dir '" + (_dir / "data").string() + "' " + options);
    }
    // Returns up to the given number of lines with their line ends kept. For "a\nb\n" and 1, the
    // newline is found at 1, "a\n" is taken and the next search would start at 2. A shorter log
    // gives fewer lines.
    std::string LogFirstLines(int lines) {
        std::string text, first;
        Files::ReadAll((_dir / "data/pourline.log").string(), text);
        for (size_t at = 0; lines-- > 0 && at < text.size();) {
            const size_t end = text.find('\n', at);
            first += text.substr(at, end - at + 1);
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return first;
    }
    // Every file outside the data folder: what the game may read but never add to or change.
    std::set<std::string> FilesOutsideData() {
        std::set<std::string> files;
        // Each entry is the path with its last write time, so a rewritten file changes the set
        // just as an added or removed one does. The captured output is left out because RunProgram
        // itself writes it beside the data folder.
        for (const auto& e : fs::recursive_directory_iterator(_dir))
            if (e.is_regular_file() && e.path().string().rfind((_dir / "data").string(), 0) != 0 &&
                e.path().filename() != "output.txt")
                files.insert(e.path().string() + " " +
                             std::to_string(fs::last_write_time(e.path()).time_since_epoch().count()));
        return files;
    }

    fs::path _dir;
};

TEST_F(InstalledGameTest, AssetsAreFoundFromWhereTheProgramIs) {
    struct Case {
        const char* what;
        const char* program;
        std::vector<const char*> assets;
        const char* chosen; // empty: none found, the run fails
    };
    // The second case has assets in both places, which settles the order: the installed folder
    // wins over the one beside the program.
    const Case cases[] = {
        {"installed", "usr/games", {"usr/share/games/pourline"}, "usr/share/games/pourline/"},
        {"installed before beside",
         "usr/games",
         {"usr/games/assets", "usr/share/games/pourline"},
         "usr/share/games/pourline/"},
        {"beside the program", "opt/pourline", {"opt/pourline/assets"}, "opt/pourline/assets/"},
        {"neither: never the source tree", "opt/pourline", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder. The last two put the program in the same place, where a
        // second copy would throw, and the assets left from the case before would be found where
        // none are expected.
        TearDown();
        SetUp();
        const fs::path program = Program(c.program);
        for (const char* folder : c.assets)
            CopyAssets(folder);
        // Taken after the program and assets are in place, so that what differs later comes from
        // the run.
        const std::set<std::string> before = FilesOutsideData();
        const Run r = RunHeadless(program);
        if (*c.chosen) {
            EXPECT_EQ(r.code, 0) << r.output;
            EXPECT_NE(r.output.find("debug: assets: " + (_dir / c.chosen).string() + "\n"), std::string::npos)
                << r.output;
        } else {
            EXPECT_EQ(r.code, 1) << r.output;
            // Both places are worked out from the program's folder, opt/pourline: first
            // share/games/pourline next to that folder, then assets inside it. The same rule turns
            // usr/games into usr/share/games/pourline in the first case. The message lists them in
            // the order they are tried.
            EXPECT_NE(r.output.find("no assets folder found; looked in " +
                                    (_dir / "opt/share/games/pourline").string() + ", " +
                                    (_dir / "opt/pourline/assets").string() + " (--assets DIR names one)"),
                      std::string::npos)
                << r.output;
            // The path of the source assets must not show up even as a place that was looked in.
            EXPECT_EQ(r.output.find(POURLINE_ASSETS_DIR), std::string::npos) << r.output;
        }
        EXPECT_EQ(FilesOutsideData(), before) << "the run wrote beside the program or into its assets";
    }
}

TEST_F(InstalledGameTest, VersionAndTheLogsFirstLineNameTheProgramAndItsLibraries) {
    const fs::path program = Program("usr/games");
    CopyAssets("usr/share/games/pourline");
    const Run version = RunProgram(program, "--version");
    ASSERT_EQ(version.code, 0) << version.output;
    // pourline <version>, SDL x.y.z, Box2D x.y.z, GL renderer: a name or "unavailable"
    const std::string pattern = R"(pourline [0-9][0-9A-Za-z.+~]*
SDL [0-9]+\.[0-9]+\.[0-9]+
Box2D [0-9]+\.[0-9]+\.[0-9]+
GL renderer: .+
)";
    // regex_match has to cover the whole output, so an extra line or a warning before the version
    // fails. The dot does not match a line end, which keeps the renderer to one line.
    EXPECT_TRUE(std::regex_match(version.output, std::regex(pattern))) << version.output;
    const std::string programLine = version.output.substr(0, version.output.find('\n'));

    ASSERT_EQ(RunHeadless(program).code, 0);
    const std::string first = LogFirstLines(1);
    // rfind from position 0 finds the text at the very start or not at all, so the log must open
    // with the same program line that --version printed.
    EXPECT_EQ(first.rfind(programLine + "; SDL ", 0), 0u) << first;
    EXPECT_NE(first.find("; Box2D "), std::string::npos) << first;
    EXPECT_NE(first.find("; GL renderer: none (headless, nothing drawn)\n"), std::string::npos) << first;
}

TEST_F(InstalledGameTest, AFailureToStartIsKeptInTheLogAfterItsFirstLine) {
    const fs::path program = Program("usr/games");
    CopyAssets("usr/share/games/pourline");
    // The tests' offscreen video driver is no display: a window run cannot start.
    const Run r = RunProgram(program, "--data-dir '" + (_dir / "data").string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    const std::string lines = LogFirstLines(2);
    // The searched text runs across the line end, so the error has to be the line directly after
    // the first one.
    EXPECT_NE(lines.find("; GL renderer: unavailable\nerror: cannot open the window: no display"), std::string::npos)
        << lines;
}

TEST_F(InstalledGameTest, RecordingSolutionsRefusesTheInstalledAssets) {
    const fs::path program = Program("usr/games");
    CopyAssets("usr/share/games/pourline");
    const std::set<std::string> before = FilesOutsideData();
    // No --assets is given, so the command would work on the assets found from the program's
    // place, which are the installed ones.
    const Run r = RunProgram(program, "validate-levels --record popart_n_001");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("name a working copy of the assets with --assets DIR"), std::string::npos) << r.output;
    // The refusal has to come before anything is written: a recording that was added or replaced
    // would change the set.
    EXPECT_EQ(FilesOutsideData(), before);
}

} // namespace

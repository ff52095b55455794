// Every kind of file the game reads, broken in every way a disk, an editor or a modder breaks files, on
// every way the game is run: the game must never crash, must name the file, and a headless run or a
// validation that met the damage must fail without leaving a screenshot. Each case runs the real binary on
// a copy of the assets with one file broken and a fresh data folder; the cases run side by side.
#include <gtest/gtest.h>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Empty, Garbage, Folder, Truncated, WrongType, DeepNesting, Oversize };
// Endless streams (/dev/zero) and FIFOs in place of a file, and the size caps that refuse an oversize file
// before reading it, belong with the work on bounded reads; their rows join this table with it.

const char* Name(Damage d) {
    switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Garbage: return "garbage";
    case Damage::Folder: return "folder";
    case Damage::Truncated: return "truncated";
    case Damage::WrongType: return "wrong top-level type";
    case Damage::DeepNesting: return "deep nesting";
    case Damage::Oversize: return "oversize";
    }
    return "";
}

enum class Format { Json, Svg, Glsl, Progress };

enum class RunPath { HeadlessLevel, Validation, Screen, MainScene };

const char* Name(RunPath p) {
    switch (p) {
    case RunPath::HeadlessLevel: return "--headless --level";
    case RunPath::Validation: return "validate-levels";
    case RunPath::Screen: return "--screen";
    case RunPath::MainScene: return "headless main scene";
    }
    return "";
}

struct Kind {
    const char* what;
    const char* file;  // under the assets folder, or under the data folder for the progress file
    Format format;
    bool inDataFolder;
    std::vector<RunPath> readBy;
    // A player's own file the game keeps aside and starts afresh from: a warning, and play goes on.
    bool goesOn;
    // Scenes are also named by their scene name ("cannot load scene MasterScene").
    const char* sceneName = nullptr;
    // Optional: without it the defaults hold (the kit's keys may come from the environment).
    bool optional = false;
};

const std::vector<Kind>& Kinds() {
    using P = RunPath;
    const std::vector<P> all = {P::HeadlessLevel, P::Validation, P::Screen, P::MainScene};
    static const std::vector<Kind> kinds = {
        {"level", "levels/popart_n_001.json", Format::Json, false, {P::HeadlessLevel, P::Validation, P::MainScene}, false, "popart_n_001"},
        {"replay", "levels/popart_n_001.solution.json", Format::Json, false, {P::HeadlessLevel, P::Validation}, false},
        {"scene", "scenes/MasterScene.json", Format::Json, false, {P::HeadlessLevel, P::Validation, P::MainScene}, false, "MasterScene"},
        {"screen", "screens/Home.json", Format::Json, false, all, false},
        {"animation", "art/fly.anim.json", Format::Json, false, {P::HeadlessLevel, P::Validation, P::MainScene}, false},
        {"screen picture", "art/coin.svg", Format::Svg, false, all, false},
        {"level picture", "art/tap.svg", Format::Svg, false, {P::HeadlessLevel, P::Validation, P::MainScene}, false},
        {"shader", "shaders/FluidLiquid.glsl", Format::Glsl, false, {P::HeadlessLevel, P::MainScene}, false},
        {"sounds", "sounds.json", Format::Json, false, all, false},
        {"skins", "skins.json", Format::Json, false, all, false},
        {"settings", "settings.json", Format::Json, false, all, false},
        {"remote configuration", "remote_config.json", Format::Json, false, all, false},
        {"localisation", "localisation/en.json", Format::Json, false, all, false},
        {"kit settings", "kit_settings.json", Format::Json, false, all, false, nullptr, true},
        // A made-up run (--screen) plays in a scratch folder and never reads the player's progress.
        {"progress", "game.gd", Format::Progress, true, {P::HeadlessLevel, P::MainScene}, true},
    };
    return kinds;
}

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// The broken contents; nothing for a missing file or a folder.
std::string Broken(Damage d, Format f, const std::string& original) {
    switch (d) {
    case Damage::Empty: return "";
    case Damage::Garbage: return std::string("\x01\x7f\xfe garbage {[< \"\\", 12) + std::string(300, '\xee');
    case Damage::Truncated: return original.substr(0, original.size() / 2);
    case Damage::WrongType:
        switch (f) {
        case Format::Json: return "[1, 2, 3]";
        case Format::Svg: return "<html><body><p>not a picture</p></body></html>";
        case Format::Glsl: return "{\"objects\": []}";
        case Format::Progress: return "{\"IntValues\": {\"Coins\": 7}}";
        }
        break;
    case Damage::DeepNesting: {
        const size_t depth = 200000;
        switch (f) {
        case Format::Svg:
            return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + Repeat("<g>", depth) +
                   Repeat("</g>", depth) + "</svg>";
        case Format::Glsl: return "void main() " + Repeat("{", depth) + Repeat("}", depth);
        default: return Repeat("[", depth) + Repeat("]", depth);
        }
    }
    case Damage::Oversize: {
        // Far larger than any file of its kind, the original over and over.
        const size_t target = 24u << 20;
        return Repeat(original.empty() ? std::string("x") : original, target / std::max<size_t>(original.size(), 1) + 1);
    }
    default: break;
    }
    return "";
}

struct Case {
    const Kind* kind;
    Damage damage;
    RunPath path;
    // Rendering offscreen makes a run several times slower: a screenshot is asked for where it tells
    // something (the shaders are read only then; one damage per kind shows none is written).
    bool screenshot = false;
    fs::path dir;
    int status = 0;
    std::string output;
    std::string Label() const { return std::string(kind->what) + " (" + kind->file + ") " + Name(damage) + ", " + Name(path); }
};

class BrokenFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("pourline-broken-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    void Prepare(Case& c, int index) {
        c.dir = _root / std::to_string(index);
        fs::create_directories(c.dir / "data");
        fs::copy(POURLINE_ASSETS_DIR, c.dir / "assets", fs::copy_options::recursive);
        const fs::path target = (c.kind->inDataFolder ? c.dir / "data" : c.dir / "assets") / c.kind->file;
        std::string original;
        if (c.kind->format == Format::Progress) {
            // A real progress file to break, as the game writes it.
            ProgressMaps maps;
            maps.IntValues["Coins"] = 7;
            maps.StringValues["current_skin"] = "coins_skin_1";
            original = ProgressFile::Encode(maps);
        } else {
            ASSERT_TRUE(Files::ReadAll(target.string(), original)) << target;
        }
        fs::remove(target);
        if (c.damage == Damage::Missing) return;
        if (c.damage == Damage::Folder) {
            fs::create_directories(target);
            return;
        }
        ASSERT_TRUE(Files::WriteAll(target.string(), Broken(c.damage, c.kind->format, original))) << target;
    }

    std::vector<std::string> Arguments(const Case& c) const {
        const std::string assets = (c.dir / "assets").string(), data = (c.dir / "data").string();
        std::vector<std::string> shot;
        if (c.screenshot) shot = {"--screenshot", (c.dir / "shot.png").string()};
        std::vector<std::string> args;
        switch (c.path) {
        case RunPath::HeadlessLevel:
            args = {"--headless", "--level", "popart_n_001", "--replay", assets + "/levels/popart_n_001.solution.json",
                    "--frames", "4", "--assets", assets, "--data-dir", data};
            break;
        case RunPath::Validation: return {"validate-levels", "--assets", assets, "popart_n_001"};
        case RunPath::Screen: args = {"--screen", "home", "--headless", "--frames", "4", "--assets", assets, "--data-dir", data}; break;
        case RunPath::MainScene: args = {"--headless", "--frames", "30", "--assets", assets, "--data-dir", data}; break;
        }
        args.insert(args.end(), shot.begin(), shot.end());
        return args;
    }

    pid_t Start(const Case& c) const {
        std::vector<std::string> args = Arguments(c);
        args.insert(args.begin(), POURLINE_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (c.dir / "output.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Many runs share the machine: one rendering thread each, rather than each taking every core.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("LP_NUM_THREADS=", 0) != 0) env.push_back(*e);
        env.push_back("LP_NUM_THREADS=1");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, POURLINE_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs every case, a few at a time, and checks what each must hold.
    void RunAll(std::vector<Case>& cases) {
        const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 8);
        std::vector<std::pair<pid_t, size_t>> running;
        size_t next = 0;
        while (next < cases.size() || !running.empty()) {
            while (next < cases.size() && running.size() < parallel) {
                Prepare(cases[next], (int)next);
                const pid_t pid = Start(cases[next]);
                ASSERT_GT(pid, 0) << cases[next].Label();
                running.push_back({pid, next++});
            }
            int status = 0;
            const pid_t done = ::waitpid(-1, &status, 0);
            auto it = std::find_if(running.begin(), running.end(), [&](auto& r) { return r.first == done; });
            if (it == running.end()) continue;
            Case& c = cases[it->second];
            running.erase(it);
            c.status = status;
            Files::ReadAll((c.dir / "output.txt").string(), c.output);
            Check(c);
            fs::remove_all(c.dir);
        }
    }

    static void Check(const Case& c) {
        SCOPED_TRACE(c.Label());
        const std::string tail = c.output.size() > 3000 ? c.output.substr(c.output.size() - 3000) : c.output;
        ASSERT_TRUE(WIFEXITED(c.status)) << "killed by signal " << WTERMSIG(c.status) << "\n" << tail;
        const int code = WEXITSTATUS(c.status);
        const std::string file = c.kind->file;
        // Validation prints only its verdicts, and a missing optional file is no fault to report there.
        const bool quietAboutIt = c.path == RunPath::Validation && c.kind->optional && c.damage == Damage::Missing;
        EXPECT_TRUE(quietAboutIt || c.output.find(file) != std::string::npos ||
                    (c.kind->sceneName && c.output.find(c.kind->sceneName) != std::string::npos))
            << "the output does not name " << file << "\n" << tail;
        const bool shot = fs::exists(c.dir / "shot.png");
        if (c.kind->goesOn || (c.kind->optional && c.damage == Damage::Missing)) {
            if (c.screenshot) {
                EXPECT_EQ(code == 0, shot) << "exit " << code << "\n" << tail;
            }
        } else {
            EXPECT_EQ(code, 1) << tail;
            EXPECT_FALSE(shot) << "a screenshot was written\n" << tail;
        }
    }

    std::vector<Case> CasesFor(RunPath path, const std::vector<Damage>& damages) const {
        std::vector<Case> cases;
        for (const Kind& kind : Kinds()) {
            if (std::find(kind.readBy.begin(), kind.readBy.end(), path) == kind.readBy.end()) continue;
            for (Damage d : damages) {
                // No progress file is a first start, not a damage; and the catalogue names more levels than a
                // build may carry, so the game's own start passes over one without a file.
                if (d == Damage::Missing && (kind.goesOn || (path == RunPath::MainScene && kind.sceneName &&
                                                             std::string(kind.file).rfind("levels/", 0) == 0)))
                    continue;
                const bool goesOn = kind.goesOn || (kind.optional && d == Damage::Missing);
                const bool screenshot = path != RunPath::Validation && (kind.format == Format::Glsl || d == Damage::Garbage || goesOn);
                cases.push_back({&kind, d, path, screenshot, {}, 0, {}});
            }
        }
        return cases;
    }

    fs::path _root;
};

const std::vector<Damage> kEveryDamage = {Damage::Missing, Damage::Empty, Damage::Garbage, Damage::Folder,
                                          Damage::Truncated, Damage::WrongType, Damage::DeepNesting, Damage::Oversize};
// The other run paths share the loaders: the damages that reach them differently are enough there.
const std::vector<Damage> kSomeDamage = {Damage::Missing, Damage::Garbage, Damage::WrongType, Damage::DeepNesting};

} // namespace

TEST_F(BrokenFilesTest, HeadlessLevelRunsFailCleanlyOnEveryBrokenFile) {
    std::vector<Case> cases = CasesFor(RunPath::HeadlessLevel, kEveryDamage);
    RunAll(cases);
}

TEST_F(BrokenFilesTest, ValidationFailsTheLevelOnEveryBrokenFile) {
    std::vector<Case> cases = CasesFor(RunPath::Validation, kSomeDamage);
    RunAll(cases);
}

TEST_F(BrokenFilesTest, ScreenRunsFailCleanlyOnEveryBrokenFile) {
    std::vector<Case> cases = CasesFor(RunPath::Screen, kSomeDamage);
    RunAll(cases);
}

TEST_F(BrokenFilesTest, TheMainSceneStartFailsCleanlyOnEveryBrokenFile) {
    std::vector<Case> cases = CasesFor(RunPath::MainScene, kSomeDamage);
    RunAll(cases);
}

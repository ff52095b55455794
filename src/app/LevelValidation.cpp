/*
 * Checks levels by playing them: the stored solution must complete a level, and the same level
 * without strokes must not. Run reads the arguments, moves saved data to a scratch folder and
 * calls Validate for each level in turn. Validate makes its plays through LevelRun, one with the
 * solution, one idle and one for each jittered copy, and turns them into a line of the report. The
 * exit code is 0 when all levels pass, 1 when a level or the set-up fails and 2 for an unknown
 * option.
 */
#include "app/LevelValidation.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <unistd.h>
#include <fmt/format.h>
#include "app/LevelRun.h"
#include "level/LevelManager.h"
#include "level/LevelSolution.h"
#include "platform/runtime/Log.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Settings.h"

LevelSolution LevelValidation::Jittered(const LevelSolution& solution, int k) {
    // Seeding with k alone gives the same variant on every run of the same build, so a losing k
    // can be repeated. The drawing moves as a whole by up to 4 on each axis and each point by up
    // to 3 more, so a point ends up at most 7 from its place on either axis.
    std::mt19937 rng((uint32_t)k);
    std::uniform_real_distribution<float> point(-3, 3), shift(-4, 4);
    LevelSolution out = solution;
    // Braces evaluate from left to right, so x takes the first draw; in a function call's
    // arguments that order would be open.
    const Vec2 offset{shift(rng), shift(rng)};
    for (LevelSolution::Stroke& stroke : out.strokes)
        for (LevelSolution::Point& p : stroke.points) p.position += offset + Vec2{point(rng), point(rng)};
    return out;
}

LevelValidation::Line LevelValidation::Validate(const std::string& level, bool record, int jitter) {
    Line line{level, false, {}};
    LevelSolution solution;
    std::string error;
    if (!LevelSolution::Load(LevelSolution::PathFor(level), solution, error)) {
        line.text = fmt::format("{:<14} FAIL  no usable solution: {}", level, error);
        return line;
    }
    LevelRun::Options options;
    options.level = level;
    options.solution = &solution;
    options.frames = solution.frames;
    const LevelRun::Result solved = LevelRun::Run(options);
    if (!solved.loaded) {
        line.text = fmt::format("{:<14} FAIL  does not load: {}", level, solved.error);
        return line;
    }
    // Same level, seed and frame count as before, only without the strokes.
    options.solution = nullptr;
    const LevelRun::Result idle = LevelRun::Run(options);
    line.ok = solved.completed && !idle.completed;
    std::string change;
    // A file that says 412 for a play now solved at 398 is rewritten to 398, and the line says it
    // was 412. Without recording, the difference is only noted and does not fail the level; a
    // negative stored frame means there is nothing to compare with.
    if (record && solved.completed && solved.solvedFrame != solution.solvedFrame) {
        const int before = solution.solvedFrame;
        solution.solvedFrame = solved.solvedFrame;
        change = solution.Save(LevelSolution::PathFor(level), error) ? fmt::format(" (recorded; was {})", before)
                                                                      : fmt::format(" (not recorded: {})", error);
    } else if (solved.completed && solution.solvedFrame >= 0 && solved.solvedFrame != solution.solvedFrame) {
        change = fmt::format(" (recorded {}: the level or the liquid changed)", solution.solvedFrame);
    }
    std::string fairness;
    // The win count is information only and leaves the verdict as it is. Each variant lives for
    // one pass of the loop, which is enough because the run is over before it goes.
    if (jitter > 0) {
        int wins = 0;
        for (int k = 1; k <= jitter; ++k) {
            const LevelSolution variant = Jittered(solution, k);
            options.solution = &variant;
            wins += LevelRun::Run(options).completed ? 1 : 0;
        }
        fairness = fmt::format("  jitter: {}/{} win", wins, jitter);
    }
    // The time adds up the solution and idle plays, not the jittered ones.
    line.text = fmt::format("{:<14} {}  solution: {}{}  no stroke: {}  items: {}/{}  particles: {}  {:.0f} ms", level,
                            line.ok ? "ok  " : "FAIL",
                            solved.completed ? fmt::format("solved at frame {}", solved.solvedFrame)
                                             : fmt::format("failed within {} frames", solution.frames),
                            change, idle.completed ? fmt::format("solved at frame {} (too easy)", idle.solvedFrame) : "not solved",
                            solved.itemsCollected, solved.items, solved.particles,
                            solved.milliseconds + idle.milliseconds) + fairness;
    return line;
}

int LevelValidation::Run(const std::vector<std::string>& args) {
    std::vector<std::string> levels;
    bool record = false;
    int jitter = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        // The count is held between 0 and 100, and text that is no number gives 0. A trailing
        // option without its value falls through to the level names and is refused below.
        if (args[i] == "--record") record = true;
        else if (args[i] == "--jitter" && i + 1 < args.size()) jitter = std::clamp(std::atoi(args[++i].c_str()), 0, 100);
        else levels.push_back(args[i]);
    }
    if (levels.empty())
        for (const std::string& name : LevelManager::Levels())
            if (LevelRun::HasLevelFile(name)) levels.push_back(name);
    // Looked at before the scratch folder is made, so a mistyped option leaves nothing behind.
    for (const std::string& name : levels)
        if (!name.empty() && name[0] == '-') {
            std::fprintf(stderr, "pourline validate-levels: unknown option \"%s\"\n", name.c_str());
            return 2;
        }
    // Completing a level saves progress: keep the player's own progress out of it.
    std::error_code ec;
    // The process id keeps validations running at the same time out of each other's folders.
    const auto scratch = std::filesystem::temp_directory_path(ec) / fmt::format("pourline-validate-{}", getpid());
    if (!DataFolder::SetPath(scratch.string())) {
        std::fprintf(stderr, "pourline validate-levels: cannot make the scratch folder %s\n", scratch.c_str());
        return 1;
    }
    Log::SetQuiet(true);
    std::string error;
    if (!Settings::Load(Assets::Path("settings.json"), &error)) {
        std::fprintf(stderr, "pourline validate-levels: %s\n", error.c_str());
        return 1;
    }
    // Progress goes to stderr, and only on a terminal, where it is wiped before each result; the
    // report on stdout can be piped without it.
    const bool terminal = isatty(fileno(stderr));
    int failed = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (terminal) std::fprintf(stderr, "\r[%zu/%zu] %s ...", i + 1, levels.size(), levels[i].c_str());
        const Line line = Validate(levels[i], record, jitter);
        if (terminal) std::fprintf(stderr, "\r\033[K");
        std::printf("%s\n", line.text.c_str());
        std::fflush(stdout);
        failed += line.ok ? 0 : 1;
    }
    std::printf("%zu levels, %d failed\n", levels.size(), failed);
    // The error code is ignored: a scratch folder that cannot be removed does not change the
    // verdict.
    std::filesystem::remove_all(scratch, ec);
    return failed ? 1 : 0;
}

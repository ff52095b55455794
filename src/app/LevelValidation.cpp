#include "app/LevelValidation.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <unistd.h>
#include <fmt/format.h>
#include "app/LevelRun.h"
#include "fluid/PointEmitter.h"
#include "level/Fly.h"
#include "level/LevelManager.h"
#include "level/LevelObject.h"
#include "level/LevelSolution.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Settings.h"

LevelSolution LevelValidation::Jittered(const LevelSolution& solution, int k) {
    std::mt19937 rng((uint32_t)k);
    std::uniform_real_distribution<float> point(-3, 3), shift(-4, 4);
    LevelSolution out = solution;
    const Vec2 offset{shift(rng), shift(rng)};
    for (LevelSolution::Stroke& stroke : out.strokes)
        for (LevelSolution::Point& p : stroke.points) p.position += offset + Vec2{point(rng), point(rng)};
    return out;
}

namespace {
// Where a straight stroke starts below a tap's nozzle, and how far above a fly the "just above" one ends.
constexpr float kBelowNozzle = 12;
constexpr float kAboveFly = 16;
// The "a little short" stroke covers this share of the way from the nozzle to the fly.
constexpr float kShortShare = 0.85f;
// About the spacing of a player's drag points at one point a frame.
constexpr float kPointSpacing = 8;

struct Tap {
    std::string name;
    Vec2 nozzle, direction;
};
struct Target {
    std::string name;
    Vec2 position;
};

std::string Describe(Vec2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

LevelSolution::Stroke StraightLine(Vec2 from, Vec2 to, int firstFrame) {
    LevelSolution::Stroke stroke;
    const int steps = std::max(1, (int)std::ceil(Vec2::Distance(from, to) / kPointSpacing));
    for (int i = 0; i <= steps; ++i)
        stroke.points.push_back({from + (to - from) * ((float)i / (float)steps), firstFrame + i});
    return stroke;
}
} // namespace

bool LevelValidation::ChecksStraightStrokes(const std::string& level) {
    const std::vector<std::string>& levels = LevelManager::Levels();
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it != levels.end() && it - levels.begin() >= 3;
}

std::vector<LevelValidation::StraightStroke> LevelValidation::StraightStrokes(const std::string& level,
                                                                                const LevelSolution& solution,
                                                                                std::string& error) {
    std::vector<Tap> taps;
    std::vector<Target> flies;
    LevelRun::Options probe;
    probe.level = level;
    probe.frames = 1;
    probe.atEnd = [&] {
        for (PointEmitter* emitter : GameObject::FindObjectsOfType<PointEmitter>(false))
            taps.push_back({emitter->gameObject()->name, emitter->PourPoint(), emitter->PourDirection()});
        for (Fly* fly : GameObject::FindObjectsOfType<Fly>(false))
            flies.push_back({fly->gameObject()->name, fly->transform()->position().xy()});
    };
    const LevelRun::Result loaded = LevelRun::Run(probe);
    std::vector<StraightStroke> strokes;
    if (!loaded.loaded) {
        error = loaded.error;
        return strokes;
    }
    const int firstFrame = solution.strokes.empty() || solution.strokes[0].points.empty()
                               ? 0
                               : solution.strokes[0].points[0].frame;
    for (const Tap& tap : taps)
        for (const Target& fly : flies) {
            const Vec2 start = tap.nozzle + tap.direction * kBelowNozzle;
            const std::pair<const char*, Vec2> ends[] = {
                {"to", fly.position},
                {"to just above", fly.position + Vec2{0, kAboveFly}},
                {"a little short of", start + (fly.position - start) * kShortShare},
            };
            for (const auto& [how, end] : ends)
                for (bool reversed : {false, true}) {
                    StraightStroke stroke;
                    stroke.name = fmt::format("tap \"{}\" {} fly \"{}\", {} to {}", tap.name, how, fly.name,
                                              Describe(reversed ? end : start), Describe(reversed ? start : end));
                    stroke.solution.level = level;
                    stroke.solution.frames = solution.frames;
                    stroke.solution.strokes = {reversed ? StraightLine(end, start, firstFrame)
                                                        : StraightLine(start, end, firstFrame)};
                    strokes.push_back(std::move(stroke));
                }
        }
    return strokes;
}

std::string LevelValidation::StraightStrokeThatWins(const std::string& level, const LevelSolution& solution) {
    std::string error;
    for (const StraightStroke& stroke : StraightStrokes(level, solution, error)) {
        LevelRun::Options options;
        options.level = level;
        options.solution = &stroke.solution;
        options.frames = stroke.solution.frames;
        const LevelRun::Result r = LevelRun::Run(options);
        if (r.completed) return fmt::format("{} (solved at frame {})", stroke.name, r.solvedFrame);
    }
    return {};
}

LevelValidation::Line LevelValidation::Validate(const std::string& level, bool record, int jitter) {
    const auto start = std::chrono::steady_clock::now();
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
    std::vector<std::string> problems;
    options.atEnd = [&] {
        for (LevelObject* root : GameObject::FindObjectsOfType<LevelObject>(true))
            problems.insert(problems.end(), root->problems().begin(), root->problems().end());
    };
    const LevelRun::Result solved = LevelRun::Run(options);
    options.atEnd = nullptr;
    if (!solved.loaded) {
        line.text = fmt::format("{:<14} FAIL  does not load: {}", level, solved.error);
        return line;
    }
    options.solution = nullptr;
    const LevelRun::Result idle = LevelRun::Run(options);
    line.twoRunsSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool checksStraight = ChecksStraightStrokes(level);
    const std::string trivial = checksStraight ? StraightStrokeThatWins(level, solution) : std::string();
    line.ok = solved.completed && !idle.completed && trivial.empty() && problems.empty();
    const std::string straight = !checksStraight   ? std::string()
                                 : trivial.empty() ? std::string("  straight stroke: none wins")
                                                   : "  straight stroke: " + trivial + " (too easy)";
    std::string change;
    if (record && solved.completed && solved.solvedFrame != solution.solvedFrame) {
        const int before = solution.solvedFrame;
        solution.solvedFrame = solved.solvedFrame;
        change = solution.Save(LevelSolution::PathFor(level), error) ? fmt::format(" (recorded; was {})", before)
                                                                      : fmt::format(" (not recorded: {})", error);
    } else if (solved.completed && solution.solvedFrame >= 0 && solved.solvedFrame != solution.solvedFrame) {
        change = fmt::format(" (recorded {}: the level or the liquid changed)", solution.solvedFrame);
    }
    std::string fairness;
    if (jitter > 0) {
        int wins = 0;
        for (int k = 1; k <= jitter; ++k) {
            const LevelSolution variant = Jittered(solution, k);
            options.solution = &variant;
            wins += LevelRun::Run(options).completed ? 1 : 0;
        }
        fairness = fmt::format("  jitter: {}/{} win", wins, jitter);
    }
    const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    line.text = fmt::format("{:<14} {}  solution: {}{}  no stroke: {}{}  items: {}/{}  particles: {}  {:.0f} ms", level,
                            line.ok ? "ok  " : "FAIL",
                            solved.completed ? fmt::format("solved at frame {}", solved.solvedFrame)
                                             : fmt::format("failed within {} frames", solution.frames),
                            change, idle.completed ? fmt::format("solved at frame {} (too easy)", idle.solvedFrame) : "not solved",
                            straight, solved.itemsCollected, solved.items, solved.particles, milliseconds) + fairness;
    for (const std::string& p : problems) line.text += "  cannot be won: " + p;
    return line;
}

int LevelValidation::Run(const std::vector<std::string>& args) {
    std::vector<std::string> levels;
    bool record = false;
    int jitter = 0;
    std::string assetsDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--record") record = true;
        else if (args[i] == "--jitter" && i + 1 < args.size()) jitter = std::clamp(std::atoi(args[++i].c_str()), 0, 100);
        else if (args[i] == "--assets" && i + 1 < args.size()) assetsDir = args[++i];
        else levels.push_back(args[i]);
    }
    std::string error;
    if (!Assets::Locate(assetsDir, &error)) {
        std::fprintf(stderr, "pourline validate-levels: %s\n", error.c_str());
        return 1;
    }
    if (levels.empty())
        for (const std::string& name : LevelManager::Levels())
            if (LevelRun::HasLevelFile(name)) levels.push_back(name);
    for (const std::string& name : levels)
        if (!name.empty() && name[0] == '-') {
            std::fprintf(stderr, "pourline validate-levels: unknown option \"%s\"\n", name.c_str());
            return 2;
        }
    // Completing a level saves progress: keep the player's own progress out of it.
    std::error_code ec;
    const auto scratch = std::filesystem::temp_directory_path(ec) / fmt::format("pourline-validate-{}", getpid());
    if (!DataFolder::SetPath(scratch.string())) {
        std::fprintf(stderr, "pourline validate-levels: cannot make the scratch folder %s\n", scratch.c_str());
        return 1;
    }
    Log::SetQuiet(true);
    if (!Settings::Load(Assets::Path("settings.json"), &error)) {
        std::fprintf(stderr, "pourline validate-levels: %s\n", error.c_str());
        return 1;
    }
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
    std::filesystem::remove_all(scratch, ec);
    return failed ? 1 : 0;
}

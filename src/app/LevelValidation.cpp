/*
 * Plays levels headless and judges from the results whether each is winnable, not trivially easy,
 * and clear of the interface, or else measures its difficulty. Run parses the options, sets up
 * assets, a scratch data folder and settings, then handles the levels in this process or in child
 * processes started from the same program. A child does its levels through the same Run with
 * --worker, and its standard output and exit status carry the answer back through a pipe. Validate
 * combines several LevelRun plays into one line of text, while MeasureDifficulty produces a JSON
 * row that the parent turns into a table line and a plot bar. Output follows the order of the
 * level list even when children finish out of order.
 */
#include "app/LevelValidation.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <fmt/format.h>
#include "app/DifficultySampler.h"
#include "app/RampPlot.h"
#include "app/HudBand.h"
#include "app/LevelRun.h"
#include <nlohmann/json.hpp>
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

// The seed is k alone, so the same k gives the same variant on each run. One offset of up to 4
// units per axis moves the whole drawing, and each point then gets its own shake of up to 3, so a
// point ends at most 7 units away per axis. The points' frames stay as they were.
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
// How far above a fly the "just above" straight stroke ends.
constexpr float kAboveFly = 16;
// The "a little short" stroke covers this share of the way from the nozzle to the fly.
constexpr float kShortShare = 0.85f;

// A tap's name, pour point and pour direction, copied out of the probe run so that they outlast
// the engine reset that follows it.
struct Tap {
    std::string name;
    Vec2 nozzle, direction;
};
// A fly's name and position, copied out of the probe run for the same reason as Tap.
struct Target {
    std::string name;
    Vec2 position;
};

// Rounds to whole units, which is enough to find the spot in a level; the result is only used in
// stroke names.
std::string Describe(Vec2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

/// How the run without a stroke ended: a win or a free item is a failure of the level, and says so.
std::string DescribeWaiting(const LevelRun::Result& idle) {
    // A win ends the waiting run early, so the frame of the win is reported and the settled state
    // below is left out.
    std::string text = idle.completed ? fmt::format("solved at frame {} (too easy)", idle.solvedFrame)
                                      : std::string("not solved");
    // Unless it settled, the run without a win is described by its cap, converted from frames to
    // seconds at 60 frames a second.
    if (!idle.completed)
        text += idle.settled ? fmt::format(", settled at frame {}", idle.framesPlayed)
                             : fmt::format(", still moving after {} s", LevelValidation::kWaitingCapFrames / 60);
    for (const std::string& item : idle.unmarkedItemsCollected)
        text += fmt::format(", collects \"{}\" (free; mark it FreeItem if it is a gift)", item);
    return text;
}

LevelSolution::Stroke StraightLine(Vec2 from, Vec2 to, int firstFrame) {
    LevelSolution::Stroke stroke;
    // At least one step, so that two equal ends do not lead to a division by zero below; they give
    // two points on the same spot.
    const int steps = std::max(1, (int)std::ceil(Vec2::Distance(from, to) / LevelValidation::kPointSpacing));
    for (int i = 0; i <= steps; ++i)
        stroke.points.push_back({from + (to - from) * ((float)i / (float)steps), firstFrame + i});
    return stroke;
}
} // namespace

// The first three levels of the catalogue (indexes 0 to 2) may be won by a straight line, so the
// check starts with the fourth. A level that is not in the catalogue is not checked either.
bool LevelValidation::ChecksStraightStrokes(const std::string& level) {
    const std::vector<std::string>& levels = LevelManager::Levels();
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it != levels.end() && it - levels.begin() >= 3;
}

// Builds six candidates for each pair of tap and fly: three end points, each drawn in both
// directions. Two taps and three flies give 36 strokes. If the level does not load, error is set
// and the list is empty; otherwise error is left alone.
std::vector<LevelValidation::StraightStroke> LevelValidation::StraightStrokes(const std::string& level,
                                                                                const LevelSolution& solution,
                                                                                std::string& error) {
    std::vector<Tap> taps;
    std::vector<Target> flies;
    LevelRun::Options probe;
    probe.level = level;
    probe.frames = 1;
    // The positions have to be read here, while the level's objects still exist: Run resets the
    // engine before it returns. One frame is enough, since only the layout is wanted.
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
    // The straight strokes begin on the frame where the solution's first stroke begins, so that
    // they meet the level at the same moment. Without a first point they begin at frame 0.
    const int firstFrame = solution.strokes.empty() || solution.strokes[0].points.empty()
                               ? 0
                               : solution.strokes[0].points[0].frame;
    for (const Tap& tap : taps)
        for (const Target& fly : flies) {
            // The line starts a little way along the pour direction from the nozzle, not on the
            // nozzle itself.
            const Vec2 start = tap.nozzle + tap.direction * kBelowNozzle;
            // With a start at (100, 300) and a fly at (100, 100), the three ends are (100, 100),
            // (100, 116) and (100, 130); the last is 300 - 200 * 0.85.
            const std::pair<const char*, Vec2> ends[] = {
                {"to", fly.position},
                {"to just above", fly.position + Vec2{0, kAboveFly}},
                {"a little short of", start + (fly.position - start) * kShortShare},
            };
            for (const auto& [how, end] : ends)
                for (bool reversed : {false, true}) {
                    // Reversing swaps the ends before the frames are handed out, so the same line
                    // grows from the fly's side towards the tap. The name lists the ends in the
                    // order they are drawn.
                    StraightStroke stroke;
                    stroke.name = fmt::format("tap \"{}\" {} fly \"{}\", {} to {}", tap.name, how, fly.name,
                                              Describe(reversed ? end : start), Describe(reversed ? start : end));
                    stroke.solution.level = level;
                    // The candidate gets as many frames to win as the solution does.
                    stroke.solution.frames = solution.frames;
                    stroke.solution.strokes = {reversed ? StraightLine(end, start, firstFrame)
                                                        : StraightLine(start, end, firstFrame)};
                    strokes.push_back(std::move(stroke));
                }
        }
    return strokes;
}

// Returns what HudBand finds overlapping the controls, one text per overlap. The list is filled
// inside the run, as the objects are gone once Run returns.
std::vector<std::string> LevelValidation::UnderTheInterface(const std::string& level, const LevelSolution& solution) {
    std::vector<std::string> overlaps;
    LevelRun::Options probe;
    probe.level = level;
    // Looked at while the level still waits for its first stroke, with the home panel's buttons up.
    probe.solution = &solution;
    // A solution without a first point counts as starting just after the probe frame, so the clamp
    // below then gives the full kInterfaceProbeFrame.
    const int firstStroke = solution.strokes.empty() || solution.strokes[0].points.empty()
                                ? kInterfaceProbeFrame + 1
                                : solution.strokes[0].points[0].frame;
    // Stops one frame before the first stroke, but plays at least one frame and at most
    // kInterfaceProbeFrame. A stroke at frame 1 or 0 therefore still gives a run of one frame.
    probe.frames = std::clamp(firstStroke - 1, 1, kInterfaceProbeFrame);
    // One frame longer than the run itself, so that the home panel is still up when atEnd looks.
    probe.homeFrames = probe.frames + 1;
    probe.atEnd = [&] { overlaps = HudBand::Overlaps(HudBand::Controls()); };
    LevelRun::Run(probe);
    return overlaps;
}

// Plays the candidates one after another and stops at the first that wins; an empty string means
// that none did. Each candidate is a full play, so a level with many taps and flies takes a while
// when nothing wins.
std::string LevelValidation::StraightStrokeThatWins(const std::string& level, const LevelSolution& solution) {
    std::string error;
    for (const StraightStroke& stroke : StraightStrokes(level, solution, error)) {
        LevelRun::Options options;
        options.level = level;
        // Only a pointer is kept: the stroke belongs to the temporary list, which the range-based
        // loop keeps alive until it ends.
        options.solution = &stroke.solution;
        options.frames = stroke.solution.frames;
        const LevelRun::Result r = LevelRun::Run(options);
        if (r.completed) return fmt::format("{} (solved at frame {})", stroke.name, r.solvedFrame);
    }
    return {};
}

// Plays the solution first, since an unusable solution, a failed load or a logged error returns at
// once with a FAIL line and ok still false. The run without strokes, the straight strokes and the
// interface check follow only if that went well. Jitter adds a score to the text but does not
// affect ok.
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
    // An error while playing (a picture, a sound, a wall that cannot be built) fails the level, and
    // whatever else the runs would show follows from it: report the cause, not its symptoms.
    options.stopOnError = true;
    // Writes the FAIL line and returns true if the run logged an error. A run that did not load is
    // left to the separate report of load failures.
    auto failedOnError = [&](const LevelRun::Result& r) {
        if (r.errors == 0 || !r.loaded) return false;
        line.text = fmt::format("{:<14} FAIL  {} error(s) while playing, the first: {}", level, r.errors, r.firstError);
        return true;
    };
    std::vector<std::string> problems;
    // The problems are copied out while the level's objects still exist.
    options.atEnd = [&] {
        for (LevelObject* root : GameObject::FindObjectsOfType<LevelObject>(true))
            problems.insert(problems.end(), root->problems().begin(), root->problems().end());
    };
    const LevelRun::Result solved = LevelRun::Run(options);
    // Cleared because options is copied for the waiting run and used again for the jitter runs,
    // which would add the same problems to the list once more.
    options.atEnd = nullptr;
    if (!solved.loaded) {
        line.text = fmt::format("{:<14} FAIL  does not load: {}", level, solved.error);
        return line;
    }
    if (failedOnError(solved)) return line;
    // A copy, so the waiting run also stops at its first error, while options keeps the solution
    // and its frame count for later.
    LevelRun::Options waiting = options;
    waiting.solution = nullptr;
    waiting.frames = kWaitingCapFrames;
    waiting.untilDecided = true;
    const LevelRun::Result idle = LevelRun::Run(waiting);
    // Taken here so that it covers just the solution run and the waiting run, without the straight
    // strokes, the interface check or the jitter.
    line.twoRunsSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    line.waitedFrames = idle.framesPlayed;
    if (failedOnError(idle)) return line;
    const bool checksStraight = ChecksStraightStrokes(level);
    const std::string trivial = checksStraight ? StraightStrokeThatWins(level, solution) : std::string();
    const std::vector<std::string> hidden = UnderTheInterface(level, solution);
    // The straight stroke text is empty both when none wins and when the level is exempt, so
    // either passes.
    line.ok = solved.completed && !idle.completed && idle.unmarkedItemsCollected.empty() && trivial.empty() &&
              hidden.empty() && problems.empty();
    const std::string straight = !checksStraight   ? std::string()
                                 : trivial.empty() ? std::string("  straight stroke: none wins")
                                                   : "  straight stroke: " + trivial + " (too easy)";
    std::string change;
    // The file is rewritten only for a win at a different frame than the stored one. A failed save
    // is told in the line but does not fail the level.
    if (record && solved.completed && solved.solvedFrame != solution.solvedFrame) {
        const int before = solution.solvedFrame;
        solution.solvedFrame = solved.solvedFrame;
        change = solution.Save(LevelSolution::PathFor(level), error) ? fmt::format(" (recorded; was {})", before)
                                                                      : fmt::format(" (not recorded: {})", error);
    } else if (solved.completed && solution.solvedFrame >= 0 && solved.solvedFrame != solution.solvedFrame) {
        // A negative stored frame means there is nothing to compare with. A changed frame is only
        // reported here, as the solution still wins.
        change = fmt::format(" (recorded {}: the level or the liquid changed)", solution.solvedFrame);
    }
    std::string fairness;
    if (jitter > 0) {
        int wins = 0;
        // Seeds run from 1 to jitter, so a larger count repeats the variants of a smaller one and
        // adds new ones.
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
                            change, DescribeWaiting(idle),
                            straight, solved.itemsCollected, solved.items, solved.particles, milliseconds) + fairness;
    for (const std::string& p : problems) line.text += "  cannot be won: " + p;
    for (const std::string& overlap : hidden) line.text += "  under the interface (move it): " + overlap;
    return line;
}

namespace {
/// A child `pourline validate-levels --worker ... NAME` validating one level; its line comes through `out`.
struct Worker {
    pid_t pid = -1;
    // Read end of the child's output pipe, owned by the parent from a successful start until
    // ReadWorker closes it.
    int out = -1;
    std::string text;
    // Set done once text is final, either at the end of the output or when the start failed; ok
    // stays false unless the child exits with status 0.
    bool done = false, ok = false;
};

/// Starts this program again as a worker for one level, with the shared options first.
bool StartWorker(const std::vector<std::string>& shared, const std::string& level, Worker& worker) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    std::vector<std::string> argv = {"pourline", "validate-levels", "--worker"};
    argv.insert(argv.end(), shared.begin(), shared.end());
    argv.push_back(level);
    // These are raw pointers into the strings of argv, so argv must be complete by now: a later
    // push_back could move the strings. The list has to end with a null pointer.
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe. The duplication must come
    // before the closes, which then drop the two original descriptors in the child.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const int spawned = posix_spawn(&worker.pid, "/proc/self/exe", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read end would never report the end of the
    // output. Closing it before the next start also keeps later children from inheriting it and
    // holding the pipe open.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    worker.out = pipeFds[0];
    return true;
}

/// Takes what a worker has printed so far; at the end of its output, reaps it.
void ReadWorker(Worker& worker) {
    // Does one read of up to 4096 bytes per call, so a longer output takes several rounds of the
    // poll loop. A signal during the read only repeats it.
    char buffer[4096];
    ssize_t n;
    while ((n = read(worker.out, buffer, sizeof buffer)) < 0 && errno == EINTR) {}
    if (n > 0) {
        worker.text.append(buffer, (size_t)n);
        return;
    }
    // Reached at the end of the output or on a read error. Waiting for the child gives its exit
    // status and keeps it from staying behind as a zombie.
    close(worker.out);
    int status = 0;
    while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {}
    worker.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    while (!worker.text.empty() && worker.text.back() == '\n') worker.text.pop_back();
    // A child that died before printing still needs a line of its own, so the reason is made up
    // from its status.
    if (worker.text.empty())
        worker.text = WIFSIGNALED(status) ? fmt::format("FAIL  the check was killed by signal {}", WTERMSIG(status))
                                          : std::string("FAIL  the check printed nothing");
    worker.done = true;
}
} // namespace

// The text is a JSON row whatever happens: with the measurements on success, or with an error
// beside the level's name. The winning attempts are saved only if winsDir is given.
LevelValidation::Line LevelValidation::MeasureDifficulty(const std::string& level, const std::string& winsDir) {
    Line line{level, false, {}};
    LevelSolution solution;
    std::string error;
    DifficultySampler::Report report;
    if (!LevelSolution::Load(LevelSolution::PathFor(level), solution, error)) report.error = "no usable solution: " + error;
    else report = DifficultySampler::Measure(level, solution);
    line.ok = report.error.empty();
    nlohmann::json row = {{"level", level}};
    if (line.ok) {
        row["openness"] = report.openness();
        row["wins"] = report.wins;
        row["attempts"] = report.attempts;
        row["fairness"] = {{"wins", report.nudgedWins}, {"of", DifficultySampler::kNudges}};
        if (!winsDir.empty()) {
            row["winning"] = nlohmann::json::array();
            for (const auto& [place, attempt] : report.winning) {
                // For a level "Pond" and place 3 the file is Pond.win-3.json in winsDir.
                const std::string path = (std::filesystem::path(winsDir) / fmt::format("{}.win-{}.json", level, place)).string();
                // The first failed save ends the loop and fails the level, but the measurements
                // already in the row stay there.
                if (!attempt.Save(path, error)) {
                    row["error"] = error;
                    line.ok = false;
                    break;
                }
                row["winning"].push_back(path);
            }
        }
    } else {
        row["error"] = report.error;
    }
    line.text = row.dump();
    return line;
}

namespace {
// A worker's difficulty row as the table shows it, and as the ramp plot takes it.
std::string DifficultyTableLine(const nlohmann::json& row) {
    const std::string level = row.value("level", std::string());
    // Without openness nothing was measured. The next check catches a row that has both openness
    // and an error, which happens when a winning attempt could not be saved.
    if (!row.contains("openness")) return fmt::format("{:<14} FAIL  {}", level, row.value("error", std::string("no result")));
    if (row.contains("error")) return fmt::format("{:<14} FAIL  {}", level, row["error"].get<std::string>());
    std::string line = fmt::format("{:<14} openness {:.3f} ({:>2}/{})  fairness {}/{}", level,
                                   row["openness"].get<double>(), row["wins"].get<int>(), row["attempts"].get<int>(),
                                   row["fairness"]["wins"].get<int>(), row["fairness"]["of"].get<int>());
    for (const auto& path : row.value("winning", nlohmann::json::array())) line += "\n    won: " + path.get<std::string>();
    return line;
}
} // namespace

// Returns 0 if all levels passed, 1 if a level or the set-up failed, and 2 for wrong options.
int LevelValidation::Run(const std::vector<std::string>& args) {
    std::vector<std::string> levels;
    bool record = false, worker = false, difficulty = false, json = false;
    std::string plot, winsDir;
    int jitter = 0;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept.
    int jobs = (int)std::max(1u, std::thread::hardware_concurrency());
    std::string assetsDir;
    // What every worker is told again: the options that change a level's check.
    std::vector<std::string> shared;
    // An option that lacks its value matches none of the branches and lands among the levels,
    // where the check for a leading dash rejects it. The job count, --json and --plot are not
    // passed on, as they concern only the parent.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--record") {
            record = true;
            shared.push_back(args[i]);
        } else if (args[i] == "--difficulty") {
            difficulty = true;
            shared.push_back(args[i]);
        } else if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--plot" && i + 1 < args.size()) {
            plot = args[++i];
        } else if (args[i] == "--wins" && i + 1 < args.size()) {
            winsDir = args[++i];
            shared.insert(shared.end(), {"--wins", winsDir});
        } else if (args[i] == "--worker") {
            worker = true;
        } else if (args[i] == "--jitter" && i + 1 < args.size()) {
            // Text that is not a number counts as 0 and turns jitter off; 250 becomes 100. The
            // clamped number is what the workers get.
            jitter = std::clamp(std::atoi(args[++i].c_str()), 0, 100);
            shared.insert(shared.end(), {"--jitter", std::to_string(jitter)});
        } else if (args[i] == "-j" && i + 1 < args.size()) {
            jobs = std::clamp(std::atoi(args[++i].c_str()), 1, 256);
        } else if (args[i] == "--assets" && i + 1 < args.size()) {
            assetsDir = args[++i];
            shared.insert(shared.end(), {"--assets", assetsDir});
        } else {
            levels.push_back(args[i]);
        }
    }
    if (!plot.empty() && !difficulty) {
        std::fprintf(stderr, "pourline validate-levels: --plot draws the openness of --difficulty; add it\n");
        return 2;
    }
    if (!winsDir.empty() && !difficulty) {
        std::fprintf(stderr, "pourline validate-levels: --wins saves the winning attempts of --difficulty; add it\n");
        return 2;
    }
    if (!winsDir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(winsDir, made);
        // Looks at the result instead of the error code, so a folder that already exists is
        // accepted.
        if (!std::filesystem::is_directory(winsDir)) {
            std::fprintf(stderr, "pourline validate-levels: --wins: cannot make the folder %s\n", winsDir.c_str());
            return 1;
        }
    }
    std::string error;
    if (!Assets::Locate(assetsDir, &error)) {
        std::fprintf(stderr, "pourline validate-levels: %s\n", error.c_str());
        return 1;
    }
    if (record && !Assets::IsWorkingCopy()) {
        std::fprintf(stderr, "pourline validate-levels: --record rewrites solutions in %s, the game's installed copy;"
                             " name a working copy of the assets with --assets DIR\n", Assets::Root().c_str());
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
    // The process id in the name gives each worker its own folder, so levels checked side by side
    // do not share saved progress.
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
    // Progress goes to stderr and only to a terminal, which leaves stdout to the report.
    const bool terminal = isatty(fileno(stderr));
    int failed = 0;
    // A JSON report is one array of the workers' objects; a table is one line per level.
    // Workers always answer a difficulty check with a JSON row: the table line and the plot are made from it.
    const bool jsonArray = difficulty && json && !worker;
    size_t printedLines = 0;
    std::vector<RampPlot::Bar> bars;
    auto print = [&](const std::string& text) {
        std::string shown = text;
        if (difficulty && !worker) {
            // Parsing without exceptions gives a non-object for plain text, such as the line for a
            // killed worker; that text is then printed as it came and adds no bar.
            const nlohmann::json row = nlohmann::json::parse(text, nullptr, false);
            if (row.is_object()) {
                RampPlot::Bar bar;
                bar.level = row.value("level", std::string());
                bar.position = LevelManager::FindLevelIndex(bar.level) + 1;
                bar.measured = row.contains("openness");
                if (bar.measured) {
                    bar.openness = row["openness"].get<double>();
                    bar.fairWins = row["fairness"]["wins"].get<int>();
                    bar.fairOf = row["fairness"]["of"].get<int>();
                }
                // Positions count from 1, and a level without one has no place on the ramp.
                if (bar.position > 0) bars.push_back(bar);
                if (!json) shown = DifficultyTableLine(row);
            }
        }
        // Each row brings the separator before it: "[" for the first, a comma for the others. The
        // closing bracket follows after the last level.
        if (jsonArray) std::printf("%s  %s", printedLines ? ",\n" : "[\n", shown.c_str());
        else std::printf("%s\n", shown.c_str());
        ++printedLines;
        std::fflush(stdout);
    };
    if (worker || jobs == 1 || levels.size() == 1) {
        for (size_t i = 0; i < levels.size(); ++i) {
            if (terminal && !worker) std::fprintf(stderr, "\r[%zu/%zu] %s ...", i + 1, levels.size(), levels[i].c_str());
            const Line line = difficulty ? MeasureDifficulty(levels[i], winsDir) : Validate(levels[i], record, jitter);
            if (terminal && !worker) std::fprintf(stderr, "\r\033[K");
            print(line.text);
            std::fflush(stdout);
            failed += line.ok ? 0 : 1;
        }
    } else {
        // Each level in a process of its own: the engine is one per process, and the lines still come out
        // in the catalogue's order, as they would one at a time.
        std::vector<Worker> workers(levels.size());
        // Counters into workers: those from printed up to started are waiting for their line, and
        // running + finished equals started. The vector has its full size from the start, so
        // pointers to its elements stay valid.
        size_t started = 0, printed = 0, running = 0, finished = 0;
        while (printed < levels.size()) {
            while (running < (size_t)jobs && started < levels.size()) {
                if (!StartWorker(shared, levels[started], workers[started])) {
                    workers[started].text = fmt::format("{:<14} FAIL  cannot start a check: {}", levels[started],
                                                        std::strerror(errno));
                    workers[started].done = true;
                    ++finished;
                } else {
                    ++running;
                }
                ++started;
            }
            // Lines come out in the catalogue's order, but a slow level must not hold its neighbours' cores:
            // every running worker is read as it prints, and a finished one makes room for the next.
            while (printed < started && workers[printed].done) {
                if (terminal) std::fprintf(stderr, "\r\033[K");
                print(workers[printed].text);
                failed += workers[printed].ok ? 0 : 1;
                ++printed;
            }
            // Must come before poll, which would wait forever on an empty list. Past this point at
            // least one worker is running: either the job limit is reached, or the next line to
            // print belongs to an unfinished one.
            if (printed == levels.size()) break;
            if (terminal) std::fprintf(stderr, "\r[%zu/%zu done] %s ...", finished, levels.size(), levels[printed].c_str());
            std::vector<pollfd> watched;
            std::vector<Worker*> owners;
            for (size_t i = printed; i < started; ++i)
                if (!workers[i].done) {
                    watched.push_back({workers[i].out, POLLIN, 0});
                    owners.push_back(&workers[i]);
                }
            // Waits without a time limit. After an interruption by a signal the revents are still
            // 0, so the loop below does nothing and the next round polls again.
            if (poll(watched.data(), (nfds_t)watched.size(), -1) < 0 && errno != EINTR) {
                std::fprintf(stderr, "pourline validate-levels: cannot wait for the checks: %s\n", std::strerror(errno));
                return 1;
            }
            for (size_t k = 0; k < watched.size(); ++k) {
                // Any event counts, not just POLLIN: a closed pipe may show only as a hang-up, and
                // the read that follows is what finds the end.
                if (!watched[k].revents) continue;
                ReadWorker(*owners[k]);
                if (owners[k]->done) {
                    --running;
                    ++finished;
                }
            }
        }
    }
    // An empty report still becomes a valid array, "[]".
    if (jsonArray) std::printf("%s]\n", printedLines ? "\n" : "[");
    else if (!worker) std::printf("%zu levels, %d failed\n", levels.size(), failed);
    if (!plot.empty()) {
        // Every position of the catalogue has its place, measured or not, so the ramp reads at its true length.
        const int positions = (int)LevelManager::Levels().size();
        for (int p = 1; p <= positions; ++p)
            if (std::none_of(bars.begin(), bars.end(), [p](const RampPlot::Bar& b) { return b.position == p; }))
                bars.push_back({p, LevelManager::Levels()[(size_t)p - 1]});
        // The unmeasured bars were added at the end, so the list has to be put back in catalogue
        // order.
        std::sort(bars.begin(), bars.end(), [](const RampPlot::Bar& a, const RampPlot::Bar& b) { return a.position < b.position; });
        if (!RampPlot::Write(plot, bars, positions, error)) {
            std::fprintf(stderr, "pourline validate-levels: %s\n", error.c_str());
            // A plot that cannot be written makes the exit status 1 even if all levels passed.
            failed = std::max(failed, 1);
        } else if (!json) {
            std::printf("ramp drawn: %s (and its .svg)\n", plot.c_str());
        }
    }
    std::filesystem::remove_all(scratch, ec);
    return failed ? 1 : 0;
}

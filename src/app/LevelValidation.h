#pragma once
#include <string>
#include <vector>
#include "level/LevelSolution.h"

/// `pourline validate-levels [NAME...]`: for each level (default: every catalogue level with a scene
/// file), plays its solution, which must complete within the solution's frame budget, and a run without
/// strokes, which must neither win nor collect an item before the level is decided. One line per level, in
/// order, while the levels are checked in parallel worker processes (`-j N`); exit status 1 when any fails. With `--record` the
/// frame each solution completes on is written into its file (a designer's step after changing a level);
/// with `--jitter N` N variants of each solution (every point moved by up to 3 units, the whole stroke
/// shifted by up to 4) are played too and the line says how many still win: a fair level wins most.
/// From the fourth level of the catalogue on, a level must also resist the obvious: no single straight
/// stroke from a tap towards a fly may win it.
class LevelValidation {
public:
    /// The run without a stroke plays until the level is decided (the taps spent and the liquid settled),
    /// at most this many frames (3 minutes): waiting must neither win nor collect an item.
    static constexpr int kWaitingCapFrames = 3 * 60 * 60;
    /// Where a probing stroke starts below a tap's nozzle (world units), and the spacing of its points, about a
    /// player's drag at one point a frame.
    static constexpr float kBelowNozzle = 12;
    static constexpr float kPointSpacing = 8;
    /// One straight stroke of the triviality check, and how the report names it.
    struct StraightStroke {
        std::string name;
        LevelSolution solution;
    };
    struct Line {
        std::string level;
        bool ok = false;
        std::string text;
        /// Wall time of the two runs every level gets (its solution and no stroke), without the extra checks.
        double twoRunsSeconds = 0;
        /// Level frames the run without a stroke played before the level was decided or the cap.
        int waitedFrames = 0;
    };
    /// `--difficulty`: the level's openness and fairness (DifficultySampler), as a JSON object (the tool makes
    /// the table line and the ramp plot from it). With `winsDir`, each winning attempt is saved there as
    /// "<level>.win-<place in the sample>.json", a replay file, and the row lists them.
    static Line MeasureDifficulty(const std::string& level, const std::string& winsDir = {});
    /// Frames after the level is ready at which the interface is compared with the level's pieces.
    static constexpr int kInterfaceProbeFrame = 20;
    /// The taps, flies and items the interface hides while the level waits for its first stroke (HudBand).
    static std::vector<std::string> UnderTheInterface(const std::string& level, const LevelSolution& solution);
    /// Validates one level.
    static Line Validate(const std::string& level, bool record = false, int jitter = 0);
    /// Variant `k` of the solution: the same strokes, nudged by a generator seeded with k.
    static LevelSolution Jittered(const LevelSolution& solution, int k);
    /// The straight strokes tried on a level: for every tap and fly, from just below the nozzle to the fly,
    /// to just above it and to a little short of it, each drawn both ways, starting on the frame the
    /// solution's first stroke starts and with the solution's frame budget. Empty when the level does not
    /// load (`error` says why) or has no tap or no fly.
    static std::vector<StraightStroke> StraightStrokes(const std::string& level, const LevelSolution& solution,
                                                       std::string& error);
    /// The first straight stroke that wins the level, as "<name> (solved at frame F)"; empty when none does.
    static std::string StraightStrokeThatWins(const std::string& level, const LevelSolution& solution);
    /// Whether the triviality check applies: levels from the fourth of the catalogue on.
    static bool ChecksStraightStrokes(const std::string& level);
    /// The tool: prints the lines, shows progress on a terminal, returns the exit status.
    static int Run(const std::vector<std::string>& args);
};

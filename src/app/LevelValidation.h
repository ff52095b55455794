#pragma once
#include <string>
#include <vector>
#include "level/LevelSolution.h"

/// `pourline validate-levels [NAME...]`: for each level (default: every catalogue level with a scene
/// file), plays its solution, which must complete within the solution's frame budget, and a run without
/// strokes, which must not. One line per level; exit status 1 when any level fails. With `--record` the
/// frame each solution completes on is written into its file (a designer's step after changing a level);
/// with `--jitter N` N variants of each solution (every point moved by up to 3 units, the whole stroke
/// shifted by up to 4) are played too and the line says how many still win: a fair level wins most.
class LevelValidation {
public:
    struct Line {
        std::string level;
        bool ok = false;
        std::string text;
    };
    /// Validates one level.
    static Line Validate(const std::string& level, bool record = false, int jitter = 0);
    /// Variant `k` of the solution: the same strokes, nudged by a generator seeded with k.
    static LevelSolution Jittered(const LevelSolution& solution, int k);
    /// The tool: prints the lines, shows progress on a terminal, returns the exit status.
    static int Run(const std::vector<std::string>& args);
};

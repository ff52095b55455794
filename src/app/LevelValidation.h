#pragma once
#include <string>
#include <vector>

/// `pourline validate-levels [NAME...]`: for each level (default: every catalogue level with a scene
/// file), plays its solution, which must complete within the solution's frame budget, and a run without
/// strokes, which must not. One line per level; exit status 1 when any level fails. With `--record` the
/// frame each solution completes on is written into its file (a designer's step after changing a level).
class LevelValidation {
public:
    struct Line {
        std::string level;
        bool ok = false;
        std::string text;
    };
    /// Validates one level.
    static Line Validate(const std::string& level, bool record = false);
    /// The tool: prints the lines, shows progress on a terminal, returns the exit status.
    static int Run(const std::vector<std::string>& args);
};

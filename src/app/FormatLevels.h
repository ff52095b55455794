#pragma once
#include <string>
#include <vector>

/// `pourline format-levels [--check] [--assets DIR] [NAME...]`: rewrites level files in the one layout the
/// editor saves (LevelJson), so that a level written by hand and one saved by the editor look alike and a
/// later save changes only what was edited. The data is untouched: the same objects, fields and numbers.
/// Without names, every level file of the folder; `--check` only lists the files not in the layout (exit
/// status 1 when there are any).
class FormatLevels {
public:
    static int Run(const std::vector<std::string>& args);
};

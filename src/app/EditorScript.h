#pragma once
#include <string>

/// `pourline --edit NAME --script ACTIONS.json`: the editor without a window. The file holds
/// {"actions": [...]}: the document's own actions (EditorDocument) and
///   {"do": "undo"}, {"do": "redo"},
///   {"do": "record-solution", "strokes": [[[x, y, frame], ...], ...], "frames": 900},
///   {"do": "check"}   (the validator's line; a failing check stops the script),
///   {"do": "save"}.
/// One line for each run, check and save; the first refused action stops the script with its reason and
/// the exit status 1.
class EditorScript {
public:
    static int Run(const std::string& level, const std::string& scriptPath);
};

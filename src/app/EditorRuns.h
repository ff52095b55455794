#pragma once
#include <string>
#include <vector>
#include "app/LevelValidation.h"
#include "level/LevelSolution.h"

class EditorDocument;

/// The runs the editor makes of the level being edited, through the game itself (the same loader, solver
/// and rules as a player's run): recording strokes as its solution and checking it as `validate-levels`
/// does. The level plays from a scratch copy of the assets, so nothing is written before a save.
class EditorRuns {
public:
    /// Frames a solution keeps past the frame it won on, as the F5 recording gives.
    static constexpr int kSpareFrames = 300;
    /// Plays the strokes (frames as drawn) for at most `frames`; when they win, keeps them as the
    /// document's solution with the frame they won on. False with why otherwise.
    static bool Record(EditorDocument& document, const std::vector<LevelSolution::Stroke>& strokes, int frames,
                       std::string& message);
    /// The validator's verdict on the document as it stands (its line, as `validate-levels` prints it).
    static LevelValidation::Line Check(const EditorDocument& document);
};

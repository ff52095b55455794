/*
 * Plays the edited level from a scratch copy, either to turn strokes into a stored solution or to
 * get the validator's verdict. The document is first written to the scratch assets, which are in
 * use just while the run lasts. Recording changes the document only after a win.
 */
#include "app/EditorRuns.h"
#include <fmt/format.h>
#include "app/EditorDocument.h"
#include "app/LevelRun.h"
#include "app/ScratchAssets.h"

bool EditorRuns::Record(EditorDocument& document, const std::vector<LevelSolution::Stroke>& strokes, int frames,
                        std::string& message) {
    ScratchAssets scratch;
    if (!scratch.Write(document, message)) return false;
    LevelSolution solution;
    solution.level = document.name();
    solution.strokes = strokes;
    solution.frames = frames;
    LevelRun::Options options;
    options.level = document.name();
    options.solution = &solution;
    options.frames = frames;
    LevelRun::Result result;
    {
        const ScratchAssets::Use use(scratch);
        result = LevelRun::Run(options);
    }
    if (!result.loaded) {
        message = "the level does not load: " + result.error;
        return false;
    }
    if (!result.completed) {
        message = fmt::format("the strokes do not win the level within {} frames", frames);
        return false;
    }
    solution.solvedFrame = result.solvedFrame;
    // A win at frame 412 is kept with a budget of 712, whatever limit the caller gave.
    solution.frames = result.solvedFrame + kSpareFrames;
    document.SetSolution(solution);
    message = fmt::format("solved at frame {}, kept with a budget of {} frames", result.solvedFrame, solution.frames);
    return true;
}

LevelValidation::Line EditorRuns::Check(const EditorDocument& document) {
    ScratchAssets scratch;
    // Starts as a failure, so when the scratch copy can't be written the line returned carries the
    // reason as its text.
    LevelValidation::Line line{document.name(), false, {}};
    if (!scratch.Write(document, line.text)) return line;
    const ScratchAssets::Use use(scratch);
    return LevelValidation::Validate(document.name());
}

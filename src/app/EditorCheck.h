#pragma once
#include <memory>
#include <string>
#include <sys/types.h>
#include "level/LevelSolution.h"

class EditorDocument;
class ScratchAssets;

/// The validator run on the level being edited in the background, while the window stays live: a
/// `validate-levels` process of its own (the engine is one per process) on a scratch copy of the
/// document as it was when the check started.
class EditorCheck {
public:
    EditorCheck();
    ~EditorCheck();
    /// Starts a check; a running one is stopped first.
    bool Start(const EditorDocument& document, std::string& error);
    bool running() const { return _pid > 0; }
    /// Whether a check finished since the last call; its verdict line is then in `line`, `ok` says whether it passed.
    bool Finished(std::string& line, bool& ok);
    /// After a check that passed: the solution with the frame it won on in the check's own headless run,
    /// which a window's live recording may not match (its frames are not the fixed 1/60 s).
    const LevelSolution& checkedSolution() const { return _checked; }
    /// Seconds since the check started.
    double elapsed() const;
    void Stop();

private:
    std::unique_ptr<ScratchAssets> _scratch;
    pid_t _pid = -1;
    std::string _output;
    std::string _level;
    double _started = 0;
    LevelSolution _checked;
};

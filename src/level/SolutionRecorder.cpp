#include "level/SolutionRecorder.h"
#include <SDL.h>
#include "level/Game.h"
#include "level/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/system/DataFolder.h"

namespace {
// Level frames a recorded solution gets beyond the frame it was solved on.
constexpr int kBudgetMargin = 300;
} // namespace

void SolutionRecorder::Update() {
    Game* game = Game::Instance;
    if (!game) return;
    if (game->loadsFinished() != _levelLoads) {
        // A new attempt (a level loaded or restarted).
        _levelLoads = game->loadsFinished();
        _attempt = LevelSolution{};
        _drawing = false;
    }
    _attempt.level = game->CurrentLevelInfo.name;
    if (game->CurrentState == GameState::LevelCompleted && _attempt.solvedFrame < 0) {
        _attempt.solvedFrame = game->levelFrame();
        _attempt.frames = _attempt.solvedFrame + kBudgetMargin;
    }
    Camera* camera = Camera::main();
    const bool live = game->CurrentState != GameState::LevelIsLoading && game->CurrentState != GameState::LevelCompleted;
    if (camera && live) {
        int lastFrame = _attempt.lastInputFrame();
        for (const PointerEvent& e : Input::events()) {
            if (!TouchInput::Accepts(e.kind, Input::touchCount(), Game::EditorMode)) continue;
            const Vec3 w = camera->ScreenToWorldPoint({e.position.x, e.position.y, 0});
            const int frame = game->levelFrame();
            if (e.kind == PointerEvent::Kind::Press) {
                _attempt.strokes.push_back({});
                _drawing = true;
            }
            if (_drawing && frame > lastFrame) {
                _attempt.strokes.back().points.push_back({{w.x, w.y}, frame});
                lastFrame = frame;
            }
            if (e.kind == PointerEvent::Kind::Release) _drawing = false;
        }
        // A press whose frame was taken leaves an empty stroke behind; drop it.
        if (!_attempt.strokes.empty() && _attempt.strokes.back().points.empty() && !_drawing) _attempt.strokes.pop_back();
    }
    if (Input::GetKeyDown(SDLK_F5)) Save();
}

bool SolutionRecorder::Save() {
    std::string error;
    const std::string path = DataFolder::Path() + _attempt.level + ".solution.json";
    if (!_attempt.Save(path, error)) {
        Log::Error("solution: cannot save {}: {}", path, error);
        return false;
    }
    Log::Info("solution: saved {} ({} strokes, solved at frame {})", path, _attempt.strokes.size(), _attempt.solvedFrame);
    return true;
}

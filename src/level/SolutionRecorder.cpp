#include "level/SolutionRecorder.h"
#include "level/Game.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/system/DataFolder.h"

namespace {
// Level frames a recorded solution gets beyond the frame it was solved on.
constexpr int kBudgetMargin = 300;
} // namespace

void SolutionRecorder::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The callers have already checked that the game exists. The stored count starts at -1, so the
// first call also begins an attempt.
void SolutionRecorder::StartAttemptIfNew() {
    Game* game = Game::Instance;
    if (game->loadsFinished() == _levelLoads) return;
    // A level loaded or restarted: a new attempt.
    _levelLoads = game->loadsFinished();
    _attempt = LevelSolution{};
    _drawing = false;
}

void SolutionRecorder::Update() {
    Game* game = Game::Instance;
    if (!game) return;
    StartAttemptIfNew();
    _attempt.level = game->CurrentLevelInfo.name;
    // The negative test latches the first completed frame, as this state lasts for many updates.
    // Solved at frame 450, the attempt gets a budget of 750.
    if (game->CurrentState == GameState::LevelCompleted && _attempt.solvedFrame < 0) {
        _attempt.solvedFrame = game->levelFrame();
        _attempt.frames = _attempt.solvedFrame + kBudgetMargin;
    }
    if (Input::GetKeyDown(KeyCode::F5)) Save();
}

void SolutionRecorder::Record(const PointerEvent& e) {
    Game* game = Game::Instance;
    Camera* camera = Camera::main();
    if (!game || !camera) return;
    StartAttemptIfNew();
    if (e.kind == PointerEvent::Kind::Press) {
        _attempt.strokes.push_back({});
        _drawing = true;
    }
    // Every event with its own point, several in a frame when the device gave several, so the stroke
    // replays as it was drawn, the release point included.
    if (_drawing) {
        const Vec3 w = camera->ScreenToWorldPoint({e.position.x, e.position.y, 0});
        const LevelSolution::Point point{{w.x, w.y}, game->levelFrame()};
        std::vector<LevelSolution::Point>& points = _attempt.strokes.back().points;
        // A release where the last drag left the pointer adds nothing: the replay releases at the last point.
        const bool repeats = e.kind == PointerEvent::Kind::Release && !points.empty() &&
                             points.back().frame == point.frame && points.back().position == point.position;
        if (!repeats) points.push_back(point);
    }
    if (e.kind == PointerEvent::Kind::Release) _drawing = false;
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

#include "level/TouchInput.h"
#include "drawing/DrawColliderManager.h"
#include "level/Game.h"
#include "level/SolutionRecorder.h"
#include "platform/ui/EventSystem.h"

bool TouchInput::Accepts(const PointerEvent& e, bool editor) { return editor || e.touchCount == 1; }

void TouchInput::OnEnable() {
    EventSystem::SetWorldHandler([this](const PointerEvent& e) { Handle(e); });
}

void TouchInput::OnDisable() { EventSystem::SetWorldHandler(nullptr); }

void TouchInput::Handle(const PointerEvent& e) {
    Game* game = Game::Instance;
    // Drawing belongs to a level on screen: not while it loads or once it is won.
    if (!game || game->CurrentState == GameState::LevelIsLoading || game->CurrentState == GameState::LevelCompleted) return;
    if (!Accepts(e, Game::EditorMode)) return;
    if (SolutionRecorder::Instance) SolutionRecorder::Instance->Record(e);
    switch (e.kind) {
    case PointerEvent::Kind::Press: OnPointerDown(e.position); break;
    case PointerEvent::Kind::Drag: OnDrag(e.position); break;
    case PointerEvent::Kind::Release: OnPointerUp(e.position); break;
    }
}

void TouchInput::OnPointerDown(Vec2 pixel) {
    Game* game = Game::Instance;
    if (game->drawColliderManager) game->drawColliderManager->OnMouseDown(pixel);
    if (game->CurrentState == GameState::LevelIsWaiting || game->CurrentState == GameState::LevelFailed)
        game->ChangeGameState(GameState::LevelIsPlaying);
}

void TouchInput::OnDrag(Vec2 pixel) {
    if (Game::Instance->drawColliderManager) Game::Instance->drawColliderManager->OnMouseDrag(pixel);
}

void TouchInput::OnPointerUp(Vec2 pixel) {
    if (Game::Instance->drawColliderManager) Game::Instance->drawColliderManager->OnMouseUp(pixel);
}

#include "level/TouchInput.h"
#include "drawing/DrawColliderManager.h"
#include "level/Game.h"

bool TouchInput::Accepts(PointerEvent::Kind kind, int touchCount, bool editor) {
    if (editor) return true;
    return kind == PointerEvent::Kind::Release ? touchCount <= 1 : touchCount == 1;
}

void TouchInput::Update() {
    Game* game = Game::Instance;
    // Drawing belongs to a level on screen: not while it loads or once it is won.
    if (!game || game->CurrentState == GameState::LevelIsLoading || game->CurrentState == GameState::LevelCompleted) return;
    for (const PointerEvent& e : Input::events()) {
        if (!Accepts(e.kind, Input::touchCount(), Game::EditorMode)) continue;
        switch (e.kind) {
        case PointerEvent::Kind::Press: OnPointerDown(); break;
        case PointerEvent::Kind::Drag: OnDrag(); break;
        case PointerEvent::Kind::Release: OnPointerUp(); break;
        }
    }
}

void TouchInput::OnPointerDown() {
    Game* game = Game::Instance;
    if (game->drawColliderManager) game->drawColliderManager->OnMouseDown();
    if (game->CurrentState == GameState::LevelIsWaiting || game->CurrentState == GameState::LevelFailed)
        game->ChangeGameState(GameState::LevelIsPlaying);
}

void TouchInput::OnDrag() {
    if (Game::Instance->drawColliderManager) Game::Instance->drawColliderManager->OnMouseDrag();
}

void TouchInput::OnPointerUp() {
    if (Game::Instance->drawColliderManager) Game::Instance->drawColliderManager->OnMouseUp();
}

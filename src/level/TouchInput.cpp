#include "level/TouchInput.h"
#include "drawing/DrawColliderManager.h"
#include "level/Game.h"
#include "level/HUD.h"
#include "level/SolutionRecorder.h"
#include "platform/ui/EventSystem.h"

bool TouchInput::Accepts(const PointerEvent& e, bool editor) { return editor || e.touchCount == 1; }

void TouchInput::OnEnable() {
    // The handler captures this component, which is why OnDisable has to clear it.
    EventSystem::SetWorldHandler([this](const PointerEvent& e) { Handle(e); });
}

void TouchInput::OnDisable() { EventSystem::SetWorldHandler(nullptr); }

void TouchInput::Handle(const PointerEvent& e) {
    Game* game = Game::Instance;
    // Drawing belongs to a level being played: not while it loads, once it is won or lost, nor while a
    // screen covers it (the press that begins play is the exception).
    if (!game || game->CurrentState == GameState::LevelIsLoading || game->CurrentState == GameState::LevelCompleted ||
        game->CurrentState == GameState::LevelFailed)
        return;
    if (game->held() && game->CurrentState != GameState::LevelIsWaiting) {
        if (e.kind == PointerEvent::Kind::Press && HUD::Instance) HUD::Instance->OnCoveredPress();
        return;
    }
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
    // Play begins first, so the stroke's time is play time.
    game->BeginPlay();
    if (game->drawColliderManager) game->drawColliderManager->OnMouseDown(pixel);
}

void TouchInput::OnDrag(Vec2 pixel) {
    if (Game::Instance->drawColliderManager) Game::Instance->drawColliderManager->OnMouseDrag(pixel);
}

void TouchInput::OnPointerUp(Vec2 pixel) {
    if (Game::Instance->drawColliderManager) Game::Instance->drawColliderManager->OnMouseUp(pixel);
}

/*
 * Moves on to the next level once per showing: OnEnable rearms the panel, and the on-screen
 * control or a delayed Return press spends it through OnNextLevel.
 */
#include "level/LevelCompletePanel.h"
#include "level/Game.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"

void LevelCompletePanel::ReadFields(FieldReader& f) { f.Read("inputDelay", inputDelay); }

void LevelCompletePanel::OnEnable() {
    _shownAt = Time::time;
    _used = false;
}

void LevelCompletePanel::Update() {
    if (_used || Time::time - _shownAt < inputDelay) return;
    if (Input::GetKeyDown(Key::Return)) OnNextLevel();
}

void LevelCompletePanel::OnNextLevel() {
    // Without a Game the press is not used up, so a later one can still work.
    if (_used || !Game::Instance) return;
    _used = true;
    Game::Instance->LoadNextLevel();
}

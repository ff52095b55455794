/*
 * Runs the in-level overlay: the level number, the skip button and a switch for the fluid's
 * collision mode. Update follows Game's current level by polling, while the button handlers act on
 * Game and LevelManager directly. Game::Instance is checked before each use.
 */
#include "level/LevelUI.h"
#include "fluid/Fluid.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPalette.h"
#include "publisher/OrvexApp.h"

namespace {
constexpr ColorF kGreen{0.2f, 0.8f, 0.3f, 1};
} // namespace

void LevelUI::ReadFields(FieldReader& f) { f.ReadRef("skipLevel", skipLevel); }

void LevelUI::Start() { skipText = OrvexApp::Kit().LocalizedText(OrvexApp::GameConfig().loc_skip); }

void LevelUI::Update() {
    if (!Game::Instance) return;
    const int number = Game::Instance->CurrentLevelInfo.numberInGame;
    // The localized text is rebuilt only when the number changes, not on every frame.
    if (number == _shownLevel) return;
    _shownLevel = number;
    levelNumber = OrvexApp::Kit().LocalizedText(OrvexApp::GameConfig().loc_level, {std::to_string(number)});
    if (levelNumberLabel) levelNumberLabel->text = levelNumber;
}

void LevelUI::Show() {
    gameObject()->SetActive(true);
    // Every level offers the skip while it is played; only the level-complete moment puts it away.
    ShowSkip();
}
void LevelUI::Hide() { gameObject()->SetActive(false); }
void LevelUI::ShowSkip() {
    if (skipLevel) skipLevel->SetActive(true);
}
void LevelUI::HideSkip() {
    if (skipLevel) skipLevel->SetActive(false);
}

void LevelUI::OnSkipLevel() {
    // The result arrives through a callback, so Game::Instance is read inside it and checked
    // again. Without the reward nothing changes and the level goes on.
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_SKIP, [](bool rewarded) {
        Game* game = Game::Instance;
        if (!rewarded || !game) return;
        game->ReportAttemptFailed();
        // Must come before the next level is loaded, because GetNextLevelToPlay searches onward
        // from the level recorded here.
        LevelManager::Instance().LevelCompleted(game->CurrentLevelInfo);
        game->LoadNextLevel();
    });
}

void LevelUI::OnBeginCompleteLevelAnimation() { HideSkip(); }

void LevelUI::OnToggleCollissions() {
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    if (!fluid) return;
    fluid->ChipmunkCollisions = !fluid->ChipmunkCollisions;
    // Green marks the mode in which engine colliders handle contacts; the label returns to the ink
    // color for the native shape space.
    levelNumberGreen = !fluid->ChipmunkCollisions;
    if (levelNumberLabel) levelNumberLabel->color = levelNumberGreen ? kGreen : UiPalette::ink;
    Log::Info("contacts by {}", fluid->ChipmunkCollisions ? "the native shape space" : "engine colliders");
}

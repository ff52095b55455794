/*
 * Keeps a restart control and its animator paired, and shows or hides the panel around them. The
 * control comes from the scene field or from SetRestartControl, and Show plays the animation only
 * if an animator was found or made.
 */
#include "level/LevelFailed.h"
#include <stdexcept>
#include "level/Game.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"

namespace {
constexpr const char* kShowState = "restart_show";
} // namespace

void LevelFailed::ReadFields(FieldReader& f) { f.ReadRef("restartButton", _restartObject); }

void LevelFailed::Awake() {
    if (_restartObject) SetRestartControl(_restartObject);
}

// The control is remapped first because the animator is looked up on it; the other order would
// leave the copy driving the source panel's animator.
void LevelFailed::RemapReferences(const CloneMap& map) {
    // A copy plays its own control's animator.
    Remap(_restartObject, map);
    restartButton = _restartObject ? _restartObject->GetComponent<Animator>() : nullptr;
}

void LevelFailed::SetRestartControl(GameObject* control) {
    _restartObject = control;
    restartButton = control ? control->GetComponent<Animator>() : nullptr;
    if (!control || restartButton) return;
    try {
        // Loading comes before AddComponent, so a failed load adds no animator, and restartButton
        // stays null.
        auto controller = AnimatorController::Load(kDefaultAnimator);
        restartButton = control->AddComponent<Animator>();
        restartButton->SetController(std::move(controller));
    } catch (const std::runtime_error& e) {
        Log::Error("{}: {}", control->name, e.what());
    }
}

void LevelFailed::Show() {
    gameObject()->SetActive(true);
    if (restartButton) restartButton->Play(kShowState);
}

void LevelFailed::Hide() { gameObject()->SetActive(false); }

void LevelFailed::OnRestart() {
    if (Game::Instance) Game::Instance->OnRestart();
}

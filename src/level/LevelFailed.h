#pragma once
#include "platform/scene/Component.h"

class Animator;
class GameObject;

/// The level-failed panel: shows with the restart control's "restart_show" animation; the control
/// restarts the level.
class LevelFailed : public ComponentOf<LevelFailed> {
public:
    /// The animator of the restart control, played on its object.
    Animator* restartButton = nullptr;
    /// The controller a restart control gets when it has no animator of its own.
    static constexpr const char* kDefaultAnimator = "screens/LevelFailed.anim.json";

    void Awake() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;
    void Show();
    void Hide();
    /// The restart control.
    void OnRestart();
    /// Gives `control` the restart control's animator, unless it has one, and makes it this panel's.
    void SetRestartControl(GameObject* control);

private:
    GameObject* _restartObject = nullptr;
};

#pragma once
#include "platform/scene/Component.h"

class GameObject;

/// The level-failed panel: shows with the restart control's "restart_show" animation; the control
/// restarts the level.
class LevelFailed : public ComponentOf<LevelFailed> {
public:
    GameObject* restartButton = nullptr;

    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override { Remap(restartButton, map); }
    void Show();
    void Hide();
    /// The restart control.
    void OnRestart();
};

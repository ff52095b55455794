#pragma once
#include "platform/scene/Component.h"
#include "screens/ScreenHost.h"

class HUD;

/// The screens' host in the real game: lives in the main scene next to the controller, loads the menu
/// and reward screens into that scene, answers the screens from the game controller and the level
/// catalogue, and hands the HUD the hooks that put the level-complete screen and the home overlay up
/// with the game's states.
class GameScreens : public ComponentOf<GameScreens>, public ScreenHost {
public:
    void Awake() override;
    void OnDestroy() override;

    Level CurrentLevel() const override;
    std::vector<Level> Levels() const override;
    void LoadNextLevel() override;
    void LoadLevel(const std::string& name) override;
    void ApplySkin(const Skin& skin) override;
    void StopConfetti() override;
    bool UnlockedBuild() const override;

private:
    static void InstallHooks(HUD& hud);

    bool _loaded = false;
};

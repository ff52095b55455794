#pragma once
#include "level/LevelFlow.h"
#include "platform/scene/Component.h"
#include "screens/ScreenHost.h"

/// The one owner of the game's flow: the level reports its moments (LevelFlow) and the screens their
/// choices (ScreenHost), and only here is it decided what comes next: which screen shows, which level
/// loads, whether the level stands still because something covers it, what Escape closes. Lives in the
/// main scene next to the controller and loads the menu and reward screens into that scene. A screen or
/// a controller the flow needs and does not find is logged as an error naming it.
class GameFlow : public ComponentOf<GameFlow>, public ScreenHost, public LevelFlow {
public:
    void Awake() override;
    void Update() override;

    void OnLevelMoment(Moment moment, int coinsCollected) override;

    Level CurrentLevel() const override;
    std::vector<Level> Levels() const override;
    void LoadNextLevel() override;
    void LoadLevel(const std::string& name) override;
    void ApplySkin(const Skin& skin) override;
    void StopConfetti() override;
    void PlayCoinsEffect(Vec2 screen) override;
    void PlayGiftOpenEffects(Vec2 screen) override;
    bool UnlockedBuild() const override;

    /// Whether a screen, pop-up or advert is over the level now.
    static bool LevelCovered();
    /// What Escape does: the top pop-up or screen closes; on the level, the home panel opens over it.
    static void OnEscape();

private:
    bool _loaded = false;
};

#pragma once
#include <string>
#include <vector>
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"
#include "screens/ScreenHost.h"

class Scene;

/// The screen gallery (`--screen NAME`): every menu and reward screen loaded over a plain background with
/// a made-up run of 45 levels (level 27 being played), the store seeded with coins, keys and a few skins,
/// and the named screen brought to the state it is named after, so a headless run can screenshot it.
class ScreenGallery : public ComponentOf<ScreenGallery>, public ScreenHost {
public:
    /// The screen to show; set by the command line before the scene loads.
    static inline std::string screen = "home";
    static const std::vector<std::string>& Names();
    /// The gallery scene: camera, screens, gallery.
    static void Build(Scene& scene);

    void Start() override;

    Level CurrentLevel() const override;
    std::vector<Level> Levels() const override;
    void LoadNextLevel() override {}
    void LoadLevel(const std::string&) override {}
    void ApplySkin(const Skin&) override {}
    void StopConfetti() override {}
    bool UnlockedBuild() const override { return false; }

private:
    Routine Stage();

    Level _current;
};

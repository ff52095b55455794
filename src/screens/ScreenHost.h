#pragma once
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"

struct Skin;

/// What the menu and reward screens ask of the game around them: the levels and the one being played,
/// going on to a level, putting a skin on the liquid, stopping the level's celebration effects. A
/// component beside the screens provides it (the game's flow; screen tests and the screen gallery their
/// own), and the screens find it in the loaded scenes.
class ScreenHost {
public:
    /// A level as the screens show it.
    struct Level {
        std::string name;
        int number = 0;  ///< 1-based, 0 when there is none
        bool coins = false, quest = false, gift = false, keys = false;
        bool locked = false, current = false, completed = false;
        /// False for a name the catalogue lists but this build has no level for: shown, never chosen.
        bool available = true;
    };

    virtual ~ScreenHost() = default;

    /// The host in the loaded scenes. Null when there is none, and then an error names `asker`, the
    /// screen that could not reach the game (it then only changes the store).
    static ScreenHost* Find(const char* asker);

    virtual Level CurrentLevel() const = 0;
    /// Every level of the catalogue in game order, with its state.
    virtual std::vector<Level> Levels() const = 0;
    virtual void LoadNextLevel() = 0;
    virtual void LoadLevel(const std::string& name) = 0;
    virtual void ApplySkin(const Skin& skin) = 0;
    /// Stops the coin effects of the level-complete moment: the coins still flying to the counter land at
    /// once (credited, saved). A host with a coin shower of its own stops it too.
    virtual void StopCoinEffect();
    virtual void StopConfetti() = 0;
    /// Celebrations at a screen point (pixels): sparks where a banked coin lands on the counter, sparks out
    /// of a gift as it opens. Hosts without the effects show nothing.
    virtual void PlayCoinsEffect(Vec2 /*screen*/) {}
    virtual void PlayGiftOpenEffects(Vec2 /*screen*/) {}
    /// The host in the loaded scenes, or null, without a word: for effects that may simply not be there.
    static ScreenHost* Present();
    /// Whether every level is open ("! UNLOCKED !" on the home overlay).
    virtual bool UnlockedBuild() const = 0;
};

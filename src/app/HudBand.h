#pragma once
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"

/// The parts of the screen the interface covers while a level waits for its first stroke (the top bar, the
/// level's title, Skip, the home panel's buttons): a level keeps its taps, flies and items clear of them, or
/// a player cannot see what the level is about.
class HudBand {
public:
    /// A visible control or text, by its path in the interface ("Home/Settings/Icon"), in screen pixels.
    struct Area {
        std::string name;
        Rect screen;
    };
    /// The visible interface graphics on screen now. Full-screen backdrops and faded-out graphics do not
    /// count: they cover the level without hiding it.
    static std::vector<Area> Controls();
    /// The level's taps, flies and items whose screen box overlaps a control, one line each:
    /// `tap "Tap right" under "LevelUI/Skip"`.
    static std::vector<std::string> Overlaps(const std::vector<Area>& controls);
};

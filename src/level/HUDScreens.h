#pragma once

class HUD;

/// Builds the in-level interface the HUD switches: a canvas with the level label and the skip control,
/// the level-failed panel with its restart control, the small level-complete panel with the next-level
/// control, and the black screen that covers level loads.
class HUDScreens {
public:
    /// Made in the HUD's scene; the HUD's panel fields are pointed at them.
    static void Build(HUD& hud);
    /// Above the game's other interface layers.
    static constexpr int kSortingOrder = 50;
};

#pragma once
#include <array>
#include <string_view>

/// The moments of play that make a sound. Each has an entry of the same name in the sound table.
enum class SoundEvent {
    Pour,            ///< the taps' continuous pour, louder the more they emit
    FlyBurst,
    Coin,
    HiddenCoin,
    Key,
    Crystal,
    Wind,            ///< a wind zone starts pushing liquid
    StrokeSolid,     ///< a drawn stroke turns solid
    ButtonClick,
    LevelCompleted,
    LevelFailed,
    CoinLand,        ///< one coin of the level-complete fly-in reaches the counter
    Count
};

/// The table's names, indexed by SoundEvent.
inline constexpr std::array<std::string_view, (size_t)SoundEvent::Count> kSoundEventNames = {
    "pour", "fly_burst", "coin", "hidden_coin", "key", "crystal", "wind",
    "stroke_solid", "button_click", "level_completed", "level_failed", "coin_land"};

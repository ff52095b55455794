#pragma once
#include <cstdint>

/// The level state the game controller runs; the numbers are the stored values.
enum class GameState : int32_t {
    LevelIsLoading = 0,
    LevelIsWaiting = 1,
    LevelIsPlaying = 2,
    LevelCompleted = 3,
    LevelFailed = 4,
};

const char* GameStateName(GameState state);

/*
 * Turns a game state into its enumerator's spelling, or "?" for a number outside the five known
 * states.
 */
#include "level/GameState.h"

const char* GameStateName(GameState state) {
    switch (state) {
    case GameState::LevelIsLoading: return "LevelIsLoading";
    case GameState::LevelIsWaiting: return "LevelIsWaiting";
    case GameState::LevelIsPlaying: return "LevelIsPlaying";
    case GameState::LevelCompleted: return "LevelCompleted";
    case GameState::LevelFailed: return "LevelFailed";
    }
    return "?";
}

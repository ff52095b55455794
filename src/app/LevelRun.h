#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "level/GameState.h"

struct LevelSolution;

/// One headless play of one level through the whole game (main scene, controller, HUD, liquid): with a
/// solution's strokes as input, or with none. Play begins on the level's first frame, as if the player had
/// pressed without drawing, so a level that wins by waiting is seen to. Used by `--headless --level`,
/// `validate-levels`, the tests and the benchmarks.
class LevelRun {
public:
    struct Options {
        std::string level;
        /// Null plays without strokes.
        const LevelSolution* solution = nullptr;
        /// Level frames to play once the level is ready.
        int frames = 1200;
        bool stopWhenCompleted = true;
        /// Ends the run as soon as the level is decided: won, or lost as it stands (the taps spent and the
        /// liquid settled). `frames` is then only a cap.
        bool untilDecided = false;
        /// Ends the run at the first error logged (a check that fails on any error need not play on).
        bool stopOnError = false;
        uint32_t seed = 0;
        /// Written after the last frame, only when the run logged no error.
        std::string screenshot;
        /// Frames the level waits on the home panel before play begins (a player reading it).
        int homeFrames = 0;
        /// Called after each frame once the level is ready, with the frames since then (tests cover the
        /// level with a screen or an advert here, and take it away).
        std::function<void(int framesSinceReady)> afterFrame;
        /// Offscreen size in pixels; 0 keeps the app's default.
        int width = 0, height = 0;
        /// Called after the last frame, while the game is still up (tests look at and drive it here).
        std::function<void()> atEnd;
        /// Called after every frame (tests disturb the run here).
        std::function<void()> everyFrame;
    };
    struct Result {
        bool loaded = false;
        /// Why the level did not load (file, object, field).
        std::string error;
        /// Error lines logged during the run (a picture, a sound, a save that failed), and the first of them.
        int errors = 0;
        std::string firstError;
        /// The game went on to another load (a skip, a next, a restart) at level frame `framesPlayed`: the
        /// run ends there, since what follows is not this level. The level it went to.
        bool leftLevel = false;
        std::string leftFor;
        bool screenshotWritten = false;
        bool completed = false;
        int solvedFrame = -1;
        int framesPlayed = 0;
        int particles = 0;
        /// Coins, keys, crystals and hidden coins of the level, and how many were collected.
        int items = 0;
        int itemsCollected = 0;
        /// The objects of the collected items that the level does not mark as a deliberate gift (FreeItem).
        std::vector<std::string> unmarkedItemsCollected;
        /// The taps were spent and the liquid had settled when the run ended.
        bool settled = false;
        double milliseconds = 0;
        GameState finalState = GameState::LevelIsLoading;
        /// Of the particle positions and the colliders' poses after the last frame.
        uint64_t stateHash = 0;
    };

    /// Starts the app headless (offscreen GL only for a screenshot) and resets the engine after the run.
    static Result Run(const Options& options);
    /// Levels the catalogue names that have a scene file.
    static bool HasLevelFile(const std::string& name);
    /// FNV-1a over the live particles' positions and the poses of every active object with a collider.
    static uint64_t StateHash();
};

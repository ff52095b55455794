#pragma once

/// The flow around the levels, as the level sees it: the level reports the moments it reaches and the
/// flow alone decides what the player sees next (the home panel, the level-complete and reward screens,
/// the rating prompt). The game's flow lives in the main scene beside the controller; the HUD finds it
/// there when it starts, and a moment with no flow to take it is logged as an error naming the moment.
class LevelFlow {
public:
    enum class Moment {
        GameStarted,     ///< every menu and reward screen goes; the level list is built
        AppResumed,      ///< back from the background (and at start): offers for the day are asked for again
        LevelLoading,    ///< a level goes and the next comes
        LevelWaiting,    ///< a level is on screen, waiting for the first press
        LevelPlaying,    ///< play began
        LevelCompleted,  ///< won; `coinsCollected` goes with it
        RatingPromptDue, ///< the game may ask for a rating now
        CoveredPress,    ///< the player pressed the level while a screen covers it
    };
    static const char* Name(Moment moment);

    virtual ~LevelFlow() = default;
    virtual void OnLevelMoment(Moment moment, int coinsCollected) = 0;
};

/*
 * Turns each LevelFlow moment into a short readable phrase, for places such as log lines that need
 * to name it.
 */
#include "level/LevelFlow.h"

const char* LevelFlow::Name(Moment moment) {
    switch (moment) {
    case Moment::GameStarted: return "game started";
    case Moment::AppResumed: return "app resumed";
    case Moment::LevelLoading: return "level loading";
    case Moment::LevelWaiting: return "level waiting";
    case Moment::LevelPlaying: return "level playing";
    case Moment::LevelCompleted: return "level completed";
    case Moment::RatingPromptDue: return "rating prompt due";
    case Moment::CoveredPress: return "press on a covered level";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

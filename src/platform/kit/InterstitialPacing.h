#pragma once

/// When an interstitial asked for may show, paced the way advert services pace them: never more than one
/// per interval, none while a fresh install plays its first levels, none for an interval after a rewarded
/// advert (the player has just watched one), and none for a restart before the level has been played for
/// an interval (a quick retry is not a break in play). Times are wall-clock seconds; the caller supplies them.
class InterstitialPacing {
public:
    struct Settings {
        float intervalSeconds = 60;
        int freeLevels = 3;  ///< levels a fresh install completes before the first interstitial
    };

    /// `levelsCompleted`: what earlier runs of this install counted.
    InterstitialPacing(const Settings& settings, int levelsCompleted);

    void LevelStarted(double now);
    void LevelCompleted() { ++_levelsCompleted, _levelFailed = false; }
    /// A level reported failed before the next one starts makes the next request a restart.
    void LevelFailed() { _levelFailed = true; }
    void RewardedClosed(double now) { _lastAdvert = now; }

    /// Whether an interstitial asked for now shows; when it does, the interval starts again from `now`.
    bool Request(double now);
    /// Why the last refused request was refused, for the log.
    const char* refusal() const { return _refusal; }
    int levelsCompleted() const { return _levelsCompleted; }

private:
    Settings _settings;
    int _levelsCompleted;
    bool _levelFailed = false;
    double _levelStart = 0;
    double _lastAdvert = -1;  ///< last interstitial shown or rewarded advert closed; -1 before any
    const char* _refusal = "";
};

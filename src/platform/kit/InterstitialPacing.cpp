/*
 * Decides from a level count and two times whether an advert may show; the first rule that fails
 * names the refusal, and only a pass restarts the interval.
 */
#include "platform/kit/InterstitialPacing.h"

InterstitialPacing::InterstitialPacing(const Settings& settings, int levelsCompleted)
    : _settings(settings), _levelsCompleted(levelsCompleted) {}

void InterstitialPacing::LevelStarted(double now) {
    _levelStart = now;
    _levelFailed = false;
}

bool InterstitialPacing::Request(double now) {
    if (_levelsCompleted < _settings.freeLevels) {
        _refusal = "the install's first levels";
        return false;
    }
    // With a 60 s interval and the last advert at 100, a request at 159 is refused and one at 160
    // passes.
    if (_lastAdvert >= 0 && now - _lastAdvert < _settings.intervalSeconds) {
        _refusal = "an advert came less than an interval ago";
        return false;
    }
    if (_levelFailed && now - _levelStart < _settings.intervalSeconds) {
        _refusal = "a restart less than an interval into the level";
        return false;
    }
    _lastAdvert = now;
    return true;
}

#include "native/SplitChooser.h"

#include <algorithm>

namespace {
constexpr uint32_t FirstRetryAfter = 8;
constexpr uint32_t MaxRetryAfter = 512;
// Weight of the newest run: a few runs settle the figure, one slow frame does not flip it.
constexpr double Newest = 0.25;
} // namespace

bool SplitChooser::Split() const {
    if (_perItem[1] == 0) return true; // the split first: it is what the threads are for
    if (_perItem[0] == 0) return false;
    const bool splitWins = _perItem[1] < _perItem[0];
    return _sinceRetry >= _retryAfter ? !splitWins : splitWins;
}

void SplitChooser::Ran(bool split, double seconds, int32_t items) {
    if (items <= 0) return;
    const double perItem = seconds / static_cast<double>(items);
    const bool measured = _perItem[0] != 0 && _perItem[1] != 0;
    const bool retry = measured && split != (_perItem[1] < _perItem[0]);
    double& figure = _perItem[split ? 1 : 0];
    // A retry's figure is stale (the machine may have changed since), so the new run replaces it.
    figure = figure == 0 || retry ? perItem : figure + Newest * (perItem - figure);
    if (!retry) {
        ++_sinceRetry;
        return;
    }
    const bool nowWins = split == (_perItem[1] < _perItem[0]);
    _retryAfter = nowWins ? FirstRetryAfter : std::min(2 * _retryAfter, MaxRetryAfter);
    _sinceRetry = 0;
}

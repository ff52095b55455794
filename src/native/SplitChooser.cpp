#include "native/SplitChooser.h"

#include <algorithm>

namespace {
constexpr uint32_t FirstRetryAfter = 8;
constexpr uint32_t MaxRetryAfter = 512;
// Weight of a run slower than the figure: other programs and the pool's threads losing their cores only
// ever make a run slower, and on a busy machine one run in a few hundred takes several times as long, so
// a slow run moves the figure a little (the choice follows a machine that has really slowed down within
// some ten runs) and a faster one sets it at once.
constexpr double Slower = 0.1;
} // namespace

void SplitChooser::SetThreads(int32_t threads) {
    *this = SplitChooser{};
    _threads = std::clamp(threads, 1, JobPool::MaxThreads);
    _retryAfter = FirstRetryAfter;
}

int32_t SplitChooser::Best() const {
    int32_t best = 1;
    for (int32_t regions = 2; regions <= _threads; ++regions)
        if (_perItem[regions - 1] < _perItem[best - 1]) best = regions;
    return best;
}

int32_t SplitChooser::Regions() const {
    // Unmeasured counts first, every thread's region first of all: that is what the threads are for.
    if (_perItem[_threads - 1] == 0) return _threads;
    for (int32_t regions = 1; regions < _threads; ++regions)
        if (_perItem[regions - 1] == 0) return regions;
    const int32_t best = Best();
    if (_threads == 1 || _sinceRetry < _retryAfter) return best;
    const int32_t retry = _retryNext % (_threads - 1) + 1; // 1 .. _threads - 1, then past the best
    return retry >= best ? retry + 1 : retry;
}

void SplitChooser::Ran(int32_t regions, double seconds, int32_t items) {
    if (items <= 0 || regions < 1 || regions > _threads) return;
    bool measured = true;
    for (int32_t r = 0; r < _threads; ++r) measured = measured && _perItem[r] != 0;
    const bool retry = measured && regions != Best();
    const double perItem = seconds / static_cast<double>(items);
    double& figure = _perItem[regions - 1];
    // A retry's figure is stale (the machine may have changed since), so the new run replaces it.
    figure = figure == 0 || retry || perItem < figure ? perItem : figure + Slower * (perItem - figure);
    if (!retry) {
        ++_sinceRetry;
        return;
    }
    _retryAfter = Best() == regions ? FirstRetryAfter : std::min(2 * _retryAfter, MaxRetryAfter);
    _sinceRetry = 0;
    ++_retryNext;
}

#pragma once
// Whether an ordered pass (relaxation, viscosity) goes faster split into regions side by side or whole on
// the caller's thread, judged from how long the recent runs took. Regions only gain where the liquid is
// wide enough for their seams to be a small part of it and the pool's threads keep their cores: on a
// machine whose other programs take the cores away, a region waiting on a thread that lost its core
// stalls the others, and one thread is faster. Both ways give the same bits, so the choice only moves
// the time a frame takes.

#include <cstdint>

class SplitChooser {
public:
    // Whether the next run should split.
    bool Split() const;
    // A run over `items` updates, split or not, took `seconds` of wall time.
    void Ran(bool split, double seconds, int32_t items);
    // Forgets what was measured (the thread count changed).
    void Reset() { *this = SplitChooser{}; }

private:
    // Seconds per update, recent runs weighted most, whole then split; 0 until measured.
    double _perItem[2] = {0, 0};
    // The way that lost is tried again after this many runs, in case the machine has changed; each
    // time it loses again the wait doubles, up to MaxRetryAfter.
    uint32_t _retryAfter = 8;
    uint32_t _sinceRetry = 0;
};

#pragma once
// How many regions side by side an ordered pass (relaxation, viscosity) should be split into — one being
// the whole pass on the caller's thread — judged from how long the recent runs took. Regions only gain
// where the liquid is wide enough for their seams to be a small part of it and the pool's threads keep
// their cores: a small liquid may go fastest in two regions with the other threads idle, and on a
// machine whose other programs take the cores away, a region waiting on a thread that lost its core
// stalls the others and one thread is fastest. Every count gives the same bits, so the choice only moves
// the time a frame takes.

#include "native/JobPool.h"

#include <cstdint>

class SplitChooser {
public:
    // Forgets what was measured and chooses among 1 .. threads regions from now on.
    void SetThreads(int32_t threads);
    // Regions for the next run.
    int32_t Regions() const;
    // A run over `items` updates in `regions` regions took `seconds` of wall time.
    void Ran(int32_t regions, double seconds, int32_t items);

private:
    int32_t Best() const;

    int32_t _threads = 1;
    // Seconds per update for 1 .. _threads regions: the fastest recent runs, slower ones weighted in
    // slowly; 0 until measured.
    double _perItem[JobPool::MaxThreads] = {};
    // Every so many runs one of the losing counts is tried again (in turn), in case the machine has
    // changed; each time the retry loses the wait doubles.
    uint32_t _retryAfter = 0;
    uint32_t _sinceRetry = 0;
    int32_t _retryNext = 0;
};

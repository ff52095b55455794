#pragma once
#include <cstdint>
#include <string>

/// Daily-skin timing. Times are local wall-clock ticks (100 ns since 0001-01-01 00:00), the form the
/// progress store keeps under "reward_last_day_start_timestamp". The next skin is due one day after the
/// moment of the last collection, not at midnight.
class DailySkinClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kIntervalTicks = 24LL * 3600 * kTicksPerSecond;

    /// The local clock now, in ticks.
    static int64_t NowTicks();
    /// Local ticks of a Unix time (seconds since 1970-01-01 UTC) with the zone offset `utcOffsetSeconds`.
    static int64_t TicksFromUnix(int64_t unixSeconds, int64_t utcOffsetSeconds);
    /// The stored text as ticks; 0 when absent or not a decimal number, so the next skin is due at once.
    static int64_t ParseTimestamp(const std::string& text);
    /// Whole seconds until the next skin is due, 0 when due. A clock set back gives more than a day.
    static int SecondsLeft(int64_t nowTicks, int64_t lastCollectedTicks);
    static bool IsDue(int64_t nowTicks, int64_t lastCollectedTicks) { return SecondsLeft(nowTicks, lastCollectedTicks) == 0; }
    /// "HH:MM:SS", each at least two digits: 3725 → "01:02:05".
    static std::string Format(int seconds);
};

/*
 * Turns the system clock into local ticks and measures the wait since the last collection.
 * ParseTimestamp supplies the stored stamp and NowTicks the present one, SecondsLeft compares
 * them, and Format makes the countdown text.
 */
#include "progression/DailySkinClock.h"
#include <charconv>
#include <ctime>
#include <limits>
#include <fmt/format.h>

namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
}

int64_t DailySkinClock::NowTicks() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is the one in force at this moment, daylight saving included. Nanoseconds divided
    // by 100 are ticks.
    return TicksFromUnix(now.tv_sec, local.tm_gmtoff) + now.tv_nsec / 100;
}

int64_t DailySkinClock::TicksFromUnix(int64_t unixSeconds, int64_t utcOffsetSeconds) {
    return kUnixEpochTicks + (unixSeconds + utcOffsetSeconds) * kTicksPerSecond;
}

int64_t DailySkinClock::ParseTimestamp(const std::string& text) {
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text has to be a number in range: "12a", an empty text and an overflowing value
    // all give 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return ticks;
}

int DailySkinClock::SecondsLeft(int64_t nowTicks, int64_t lastCollectedTicks) {
    // Differences in long double: a damaged stamp far in the future must not overflow.
    long double left = (long double)kIntervalTicks - ((long double)nowTicks - (long double)lastCollectedTicks);
    if (left <= 0) return 0;
    long double seconds = left / kTicksPerSecond;
    // Capped before the cast, because converting a value too large for int is undefined.
    if (seconds >= (long double)std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    // The fraction is dropped, so the skin counts as due once less than a second remains.
    return (int)seconds;
}

std::string DailySkinClock::Format(int seconds) {
    int h = seconds / 3600;
    // For 3725 this is 62 - 60 = 2, and the seconds below are 125 - 120 = 5. Hours do not wrap at
    // a day: 90000 gives "25:00:00".
    int m = seconds / 60 - 60 * h;
    int s = seconds % 3600 - 60 * m;
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

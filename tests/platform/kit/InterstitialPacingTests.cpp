/*
 * Runs the interstitial pacing rules against a table of small timed scripts. Each row is replayed
 * on its own pacing object, and the answers to its requests are joined into a string of + and -
 * that is compared with the expected one. Time comes from the scripts, so nothing waits.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include "platform/kit/InterstitialPacing.h"

namespace {

struct PacingCase {
    const char* what;
    int earlierLevels;  ///< completed by earlier runs of the install
    /// "seconds event" pairs: S level started, C completed, F failed, R rewarded advert closed, I interstitial asked
    const char* script;
    const char* shown;  ///< per I: + shown, - held back
};

std::string Shown(const PacingCase& c) {
    // A 60 s interval and three levels free of adverts.
    InterstitialPacing pacing({60, 3}, c.earlierLevels);
    std::istringstream in(c.script);
    std::string shown;
    double t;
    char event;
    // Ends at the end of the script, or at the first pair that does not parse.
    while (in >> t >> event) {
        switch (event) {
        case 'S': pacing.LevelStarted(t); break;
        // Completing and failing pass no time on; their number only keeps the script in pairs.
        case 'C': pacing.LevelCompleted(); break;
        case 'F': pacing.LevelFailed(); break;
        case 'R': pacing.RewardedClosed(t); break;
        case 'I': shown += pacing.Request(t) ? '+' : '-'; break;
        default: ADD_FAILURE() << "unknown event " << event;
        }
    }
    return shown;
}

// In the 20 s row the advert at 20 holds back 40 and 79, and 81 shows, 61 s later: a refused
// request does not restart the minute. In the rewarded row 91 is exactly 60 s after 31, which is
// enough.
const PacingCase kCases[] = {
    {"none while a fresh install plays its first three levels (restarts too), paced once three are done", 0,
     "0 S 70 F 70 I 71 S 140 C 140 I 141 S 210 C 210 I 211 S 280 C 280 I 281 S 350 C 350 I", "---++"},
    {"levels completed in earlier runs count", 3, "0 S 20 C 20 I", "+"},
    {"at most one per minute: 20 s levels show every third end", 3,
     "0 S 20 C 20 I 21 S 40 C 40 I 41 S 79 C 79 I 80 S 81 C 81 I", "+--+"},
    {"none within a minute of a rewarded advert", 3, "0 S 30 R 31 C 31 I 32 S 89 C 89 I 90 S 91 C 91 I", "--+"},
    {"a restart shows one only a minute into the level and a minute after the last", 3,
     "0 S 70 F 70 I 71 S 129 F 129 I 130 S 150 F 150 I 151 S 220 F 220 I", "+--+"},
    {"a quick retry after a long wait since the last advert: none", 3, "0 S 20 C 20 I 21 S 200 S 230 F 230 I", "+-"},
    {"a level won after a loss ends as a level, not a restart", 3, "0 S 10 F 20 C 20 I", "+"},
    {"a skip through a rewarded advert leads to no interstitial", 3, "0 S 100 F 101 R 101 I", "-"},
};

TEST(InterstitialPacing, ShowsAdvertsAtThePacedRate) {
    for (const PacingCase& c : kCases) EXPECT_EQ(Shown(c), c.shown) << c.what;
}

TEST(InterstitialPacing, NoIntervalAndNoFreeLevelsShowEveryOne) {
    InterstitialPacing pacing({0, 0}, 0);
    pacing.LevelStarted(0);
    pacing.LevelFailed();
    // Asked twice in the same second, 1 s into a failed level: with both limits at zero neither
    // request is held back.
    EXPECT_TRUE(pacing.Request(1));
    EXPECT_TRUE(pacing.Request(1));
}

} // namespace

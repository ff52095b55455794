#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "common/UtilsMoney.h"

namespace {
struct Case {
    double value;
    std::string text;
};

// Expected texts follow the platform's custom formats: 15 significant digits first, then half away from
// zero at the last shown digit. A plain printf("%.1f") differs on 1150 (1.1) and 1950 (1.9).
TEST(MoneyString, Short) {
    const std::string zeros285(285, '0');
    const Case cases[] = {
        {-1, ""},
        {-0.5, ""},
        {0, "0"},
        {999.9, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1150, "1.2K"},   // 1.15 is 1.1499999999999999 as a double, but 1.15000000000000 at 15 digits
        {1250, "1.3K"},   // exact half: away from zero, not to even
        {1949, "1.9K"},
        {1950, "2K"},     // the rounded-up zero decimal is dropped with its point
        {9949, "9.9K"},
        {9950, "10K"},
        {9999, "10K"},
        {10000, "10K"},
        {10500, "11K"},
        {15000, "15K"},
        {999499, "999K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1050000, "1.1M"},
        {99999999, "100M"},
        {100000000, "100M"},
        {150500000, "151M"},
        {1e9, "1B"},
        {2.25e9, "2.3B"},
        {1e12, "1MB"},
        {1e15, "1GB"},
        {1.5e18, "1500GB"},
        {1e300, "1" + zeros285 + "GB"},
        {5.393079404586947e307, "539307940458695" + std::string(278, '0') + "GB"},
        {5.4e307, "infinity"},
        {INFINITY, "infinity"},
        {NAN, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::getMoneyStringShort(c.value), c.text) << c.value;
}

TEST(MoneyString, Long) {
    const Case cases[] = {
        {-1, ""},
        {999.5, "999"},
        {1500, "1.5K"},
        {1150, "1.2K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1100000, "1.1M"},
        {1500000, "1.5M"},
        {1234567, "1.23M"},
        {1005000, "1.01M"},  // 1.00499999999999989 as a double, 1.00500000000000 at 15 digits
        {1995000, "2M"},
        {1.234e9, "1.23B"},
        {1.235e9, "1.24B"},
        {2.5e12, "2.5MB"},
        {7.77777e14, "777.78MB"},
        {6e307, "infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::getMoneyString(c.value), c.text) << c.value;
}

TEST(MoneyString, HashPatternOnSmallNumbers) {
    // Not reached by the money strings, but the pattern's own rules: zero is empty, no leading zero.
    EXPECT_EQ(Utils::FormatHashPattern(0, 1), "");
    EXPECT_EQ(Utils::FormatHashPattern(0.04, 1), "");
    EXPECT_EQ(Utils::FormatHashPattern(0.05, 1), ".1");
    EXPECT_EQ(Utils::FormatHashPattern(0.5, 0), "1");
    EXPECT_EQ(Utils::FormatHashPattern(0.4, 0), "");
    EXPECT_EQ(Utils::FormatHashPattern(0.075, 2), ".08");
    EXPECT_EQ(Utils::FormatHashPattern(2.0, 2), "2");
    EXPECT_EQ(Utils::FormatHashPattern(9.996, 2), "10");
}
} // namespace

#include "common/UtilsMoney.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <fmt/format.h>

namespace {
// Above this the money strings give up on digits.
constexpr double kMoneyLimit = 5.393079404586947e307;

struct MoneyStep {
    double below;   // the step applies to values under this (the last one up to kMoneyLimit)
    double divisor;
    int decimals;   // of the "#", "#.#" or "#.##" pattern
    const char* suffix;
};

std::string MoneyString(double value, std::span<const MoneyStep> steps) {
    if (std::isnan(value) || value < 0) return "";
    if (value > kMoneyLimit) return "infinity";
    if (value < 1000) return fmt::format("{}", (long long)value);
    for (const MoneyStep& s : steps)
        if (value < s.below || &s == &steps.back())
            return Utils::FormatHashPattern(value / s.divisor, s.decimals) + s.suffix;
    return "";
}
} // namespace

std::string Utils::FormatHashPattern(double value, int maxDecimals) {
    // 15 significant digits first, exactly as the platform does before it applies a custom pattern.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string digits;
    for (const char* c = buf; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (digits.find_first_not_of('0') == std::string::npos) return "";

    // digits = d0 d1 ... d14 with value = d0.d1d2... × 10^exponent; keep the integer digits and
    // maxDecimals more, rounding half away from zero on the next digit.
    int keep = exponent + 1 + maxDecimals;
    if (keep < 0) return "";
    if (keep < (int)digits.size()) {
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Place the decimal point; digits beyond the 15 significant ones are zeros.
    const int intDigits = exponent + 1;
    std::string whole, fraction;
    for (int i = 0; i < intDigits; ++i) whole += i < (int)digits.size() ? digits[i] : '0';
    for (int i = intDigits; i < 0; ++i) fraction += '0';  // the zeros right after the point of 0.0x
    for (int i = std::max(intDigits, 0); i < (int)digits.size(); ++i) fraction += digits[i];
    if ((int)fraction.size() > maxDecimals) fraction.resize(maxDecimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty() && fraction.empty()) return "";
    return fraction.empty() ? whole : whole + "." + fraction;
}

std::string Utils::getMoneyStringShort(double value) {
    static const MoneyStep kSteps[] = {
        {1e4, 1e3, 1, "K"}, {1e6, 1e3, 0, "K"},   {1e8, 1e6, 1, "M"},  {1e9, 1e6, 0, "M"},
        {1e12, 1e9, 1, "B"}, {1e15, 1e12, 1, "MB"}, {kMoneyLimit, 1e15, 1, "GB"},
    };
    return MoneyString(value, kSteps);
}

std::string Utils::getMoneyString(double value) {
    static const MoneyStep kSteps[] = {
        {1e6, 1e3, 1, "K"}, {1e9, 1e6, 2, "M"}, {1e12, 1e9, 2, "B"}, {kMoneyLimit, 1e12, 2, "MB"},
    };
    return MoneyString(value, kSteps);
}

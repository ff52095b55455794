#pragma once
#include <string>

/// Money strings: "" below 0, "infinity" above 0.3 × the largest double, the whole number below 1000,
/// otherwise a short number with a K / M / B / MB / GB suffix.
namespace Utils {
std::string getMoneyStringShort(double value);
std::string getMoneyString(double value);
/// The platform's custom numeric formats "#", "#.#" and "#.##" for a value >= 0: the double is first written with 15
/// significant digits, that decimal is rounded half away from zero at the last shown digit and
/// trailing zeros are dropped; zero prints as the empty string.
std::string FormatHashPattern(double value, int maxDecimals);
} // namespace Utils

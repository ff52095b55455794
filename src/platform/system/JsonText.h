#pragma once
#include <string>
#include <nlohmann/json.hpp>

/// Parses the text of a JSON file the game reads. Copying, comparing and printing a parsed value recurse
/// once per level of nesting, so a damaged or hostile file could run the stack out long after the parse
/// itself succeeded: every value, not only a scene's objects, is refused past kMaxDepth.
class JsonText {
public:
    /// Far beyond what any of our files needs (a scene's hundred levels of objects take about 300).
    static constexpr int kMaxDepth = 512;

    /// False with `file`, the place and the reason in `error` (no library tags) on a syntax error or a
    /// value nested deeper than kMaxDepth.
    static bool Parse(const std::string& text, const std::string& file, nlohmann::json& out, std::string* error);
    /// Whether `value` nests no deeper than `limit` (a number or a string is depth 0), for values that
    /// did not come through Parse. Checked without recursing.
    static bool DepthWithin(const nlohmann::json& value, int limit);
};

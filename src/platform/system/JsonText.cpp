#include "platform/system/JsonText.h"
#include <utility>
#include <vector>
#include <fmt/format.h>

namespace {
// The deepest point of the text, found by counting brackets outside strings. Exact for valid JSON; text
// that is not valid JSON fails the parse anyway, whatever this counts.
bool TextDepthWithin(const std::string& text, int limit, size_t& offset) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                offset = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}
} // namespace

bool JsonText::Parse(const std::string& text, const std::string& file, nlohmann::json& out, std::string* error) {
    size_t offset = 0;
    if (!TextDepthWithin(text, kMaxDepth, offset)) {
        if (error) *error = fmt::format("{}: values nest deeper than {} levels (at byte {})", file, kMaxDepth, offset);
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A parse error or a number no double holds. The library's message names the place; its "[json.exception...]" tag says nothing to a reader.
        std::string what = e.what();
        const size_t tag = what.find("] ");
        if (error) *error = file + ": " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }
    return true;
}

bool JsonText::DepthWithin(const nlohmann::json& value, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured()) continue;
        if (depth + 1 > limit) return false;
        for (const nlohmann::json& child : *v) pending.push_back({&child, depth + 1});
    }
    return true;
}

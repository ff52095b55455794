/*
 * Turns JSON text into an ordered tree, and a tree back into text in one fixed layout. Parse lets
 * the game's reader accept the text before it builds the tree; Write walks the tree recursively,
 * appending to a single string. IsCanonical chains the two and compares the result with its input.
 * Nothing is kept between calls.
 */
#include "app/LevelJson.h"
#include <charconv>
#include <cmath>
#include "platform/system/JsonText.h"

namespace {
void WriteString(const std::string& s, std::string& out) {
    out += '"';
    // Read as unsigned so that UTF-8 bytes from 0x80 up fail the c < 0x20 test and pass through
    // unchanged; as a signed char they would be negative and come out as escapes.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += (char)c;
            }
        }
    }
    out += '"';
}

void WriteNumber(const LevelJson::Tree& v, std::string& out) {
    char buf[64];
    std::to_chars_result r{};
    // The unsigned test must come first, because is_number_integer is also true for unsigned
    // values: 18446744073709551615 read as int64_t would be written as -1.
    if (v.is_number_unsigned()) r = std::to_chars(buf, buf + sizeof buf, v.get<uint64_t>());
    else if (v.is_number_integer()) r = std::to_chars(buf, buf + sizeof buf, v.get<int64_t>());
    else r = std::to_chars(buf, buf + sizeof buf, v.get<double>());
    std::string text(buf, r.ptr);
    // to_chars prints 40.0 as "40", which would read back as an integer, so ".0" is added; 0.5 and
    // 1e+30 already show that they are floating point.
    if (v.is_number_float() && text.find_first_of(".e") == std::string::npos) text += ".0";
    out += text;
}

// An empty array passes, so [[], [1, 2]] still goes on one line.
bool IsNumbers(const LevelJson::Tree& v) {
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Arrays of numbers and of arrays of numbers (points) read best on one line.
bool OnOneLine(const LevelJson::Tree& array) {
    for (const auto& e : array)
        if (!e.is_number() && !(e.is_array() && IsNumbers(e))) return false;
    return true;
}

// Appends v at the current position: the caller has already written the indentation and key, and
// adds the comma or newline that follows. The closing bracket is indented by depth spaces, the
// members by one more.
void WriteValue(const LevelJson::Tree& v, int depth, std::string& out) {
    const std::string inner(depth + 1, ' ');
    switch (v.type()) {
    case nlohmann::json::value_t::object: {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            if (!first) out += ",\n";
            first = false;
            out += inner;
            WriteString(key, out);
            out += ": ";
            WriteValue(value, depth + 1, out);
        }
        out += "\n" + std::string(depth, ' ') + "}";
        return;
    }
    case nlohmann::json::value_t::array: {
        if (v.empty()) {
            out += "[]";
            return;
        }
        if (OnOneLine(v)) {
            out += '[';
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                WriteValue(v[i], depth + 1, out);
            }
            out += ']';
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            WriteValue(v[i], depth + 1, out);
        }
        out += "\n" + std::string(depth, ' ') + "]";
        return;
    }
    case nlohmann::json::value_t::string: WriteString(v.get_ref<const std::string&>(), out); return;
    case nlohmann::json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case nlohmann::json::value_t::null: out += "null"; return;
    default: WriteNumber(v, out); return;
    }
}
} // namespace

bool LevelJson::Parse(const std::string& text, const std::string& file, Tree& out, std::string* error) {
    // The game's reader decides what is a valid file (depth, syntax, numbers); the ordered tree is read
    // only from text it accepted.
    nlohmann::json checked;
    if (!JsonText::Parse(text, file, checked, error)) return false;
    // Reached only for accepted text, so a refusal leaves the caller's tree as it was.
    out = Tree::parse(text);
    return true;
}

std::string LevelJson::Write(const Tree& tree) {
    std::string out;
    WriteValue(tree, 0, out);
    out += '\n';
    return out;
}

bool LevelJson::IsCanonical(const std::string& text) {
    Tree tree;
    // Text that differs only in spacing, or lacks the final newline, parses but gives false.
    return Parse(text, "", tree, nullptr) && Write(tree) == text;
}

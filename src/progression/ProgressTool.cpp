/*
 * Converts a progress file to JSON on stdout and back from JSON on stdin. RunProgressTool picks
 * the direction: Dump reads, decodes and prints, while Write parses, checks through FromJson,
 * encodes and saves. ProgressMaps is the form both directions share, and FloatToJson and
 * FloatFromJson must stay exact inverses of each other for a dump to load again. Messages go to
 * stderr, so stdout carries nothing but the dump. Exit code 0 means done, 1 a failed read, check
 * or write, and 2 wrong usage.
 */
#include "progression/ProgressTool.h"
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <nlohmann/json.hpp>
#include "platform/system/AtomicFile.h"
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"

namespace {

constexpr const char* kUsage = "usage: pourline progress dump FILE | pourline progress write FILE < JSON\n";

// JSON has no infinities or NaN, yet files written by .NET can hold them: they are dumped as the strings
// "Infinity", "-Infinity" and "NaN" (the NaN .NET produces), any other NaN with its bits, "NaN(0x7fc00001)",
// so that writing a dump back gives the same bytes.
constexpr uint32_t kDotNetNaN = 0xFFC00000u;

nlohmann::ordered_json FloatToJson(float value) {
    // The float widens to a double without loss, so the printed number narrows back to the same
    // float: 0.1f prints as 0.10000000149011612.
    if (std::isfinite(value)) return value;
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // NaN never compares equal, even to itself, so its kinds are told apart by their bits.
    uint32_t bits = std::bit_cast<uint32_t>(value);
    return bits == kDotNetNaN ? std::string("NaN") : fmt::format("NaN(0x{:08x})", bits);
}

/// False when `v` is neither a number that fits a 32-bit float nor one of FloatToJson's strings.
bool FloatFromJson(const nlohmann::json& v, float& out) {
    if (v.is_number()) {
        double d = v.get<double>();
        // Checked while still a double, because a value outside the float range must not reach the
        // cast below: 1e39 is refused here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = (float)d;
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "Infinity" || s == "-Infinity") {
        out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (s == "NaN") {
        out = std::bit_cast<float>(kDotNetNaN);
        return true;
    }
    uint32_t bits = 0;
    // The form is exactly 15 characters: six for "NaN(0x", eight hex digits and the closing
    // bracket. This also guarantees that the fixed offsets 6 and 14 below lie inside the string.
    if (s.size() != 15 || s.compare(0, 6, "NaN(0x") != 0 || s.back() != ')') return false;
    auto [p, ec] = std::from_chars(s.data() + 6, s.data() + 14, bits, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so the end pointer
    // must be checked as well. The bits must also form a NaN: 3f800000 is the number 1.0 and is
    // refused.
    if (ec != std::errc() || p != s.data() + 14 || !std::isnan(std::bit_cast<float>(bits))) return false;
    out = std::bit_cast<float>(bits);
    return true;
}

int Dump(const std::string& path) {
    std::string bytes, error;
    ProgressMaps maps;
    if (!Files::ReadAll(path, bytes, &error, ProgressFile::kMaxFileSize)) {
        std::cerr << "pourline progress: " << error << "\n";
        return 1;
    }
    if (!ProgressFile::Decode(bytes, maps, &error)) {
        std::cerr << "pourline progress: " << path << " cannot be read: " << error << "\n";
        return 1;
    }
    nlohmann::ordered_json floats = nlohmann::ordered_json::object();
    // Floats are converted one by one because the JSON library would print infinities and NaN as
    // null.
    for (const auto& [key, value] : maps.FloatValues) floats[key] = FloatToJson(value);
    nlohmann::ordered_json doc = {{"IntValues", maps.IntValues}, {"FloatValues", floats}, {"StringValues", maps.StringValues}};
    // Texts from a file may hold bytes that are not UTF-8; show them replaced rather than refuse the dump.
    std::cout << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

/// Fills `maps` from the dump's JSON; false with a message naming the member at fault.
bool FromJson(const nlohmann::json& doc, ProgressMaps& maps, std::string& error) {
    if (!doc.is_object()) {
        error = "the top level must be an object with IntValues, FloatValues and StringValues";
        return false;
    }
    // Goes through the members that are present, so a missing one leaves its map empty, while an
    // unknown name is an error rather than lost data.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& name = it.key();
        if (name != "IntValues" && name != "FloatValues" && name != "StringValues") {
            error = "unknown member \"" + name + "\"";
            return false;
        }
        if (!it->is_object()) {
            error = name + " must be an object";
            return false;
        }
        for (auto e = it->begin(); e != it->end(); ++e) {
            const nlohmann::json& v = *e;
            std::string where = name + "[\"" + e.key() + "\"]";
            if (name == "IntValues") {
                // Large positive numbers are compared as unsigned, since 18446744073709551615 read
                // as int64_t would turn into -1 and pass. 2147483647 fits, 2147483648 does not,
                // and 1.0 fails because it is not an integer.
                bool fits = v.is_number_integer() &&
                            (v.is_number_unsigned() ? v.get<uint64_t>() <= (uint64_t)std::numeric_limits<int32_t>::max()
                                                    : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                          v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
                if (!fits) {
                    error = where + " must be a 32-bit integer";
                    return false;
                }
                maps.IntValues[e.key()] = v.get<int32_t>();
            } else if (name == "FloatValues") {
                float f = 0;
                if (!FloatFromJson(v, f)) {
                    error = where + " must be a number that fits a 32-bit float (or \"Infinity\", \"-Infinity\", \"NaN\"), not " + v.dump();
                    return false;
                }
                maps.FloatValues[e.key()] = f;
            } else {
                if (!v.is_string()) {
                    error = where + " must be a string";
                    return false;
                }
                maps.StringValues[e.key()] = v.get<std::string>();
            }
        }
    }
    return true;
}

int Write(const std::string& path) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    nlohmann::json doc;
    try {
        // With no error handling argument, parse throws on bad input, empty input included.
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's message names the line and column; its "[json.exception...]" tag says nothing to a user.
        std::string what = e.what();
        size_t tag = what.find("] ");
        std::cerr << "pourline progress: standard input is not valid JSON: "
                  << (tag == std::string::npos ? what : what.substr(tag + 2)) << "\n";
        return 1;
    }
    ProgressMaps maps;
    std::string error;
    if (!FromJson(doc, maps, error)) {
        std::cerr << "pourline progress: standard input: " << error << "\n";
        return 1;
    }
    // Reached only after the whole input has been checked, so bad JSON leaves an existing file as
    // it was.
    if (!AtomicFile::Write(path, ProgressFile::Encode(maps), &error)) {
        std::cerr << "pourline progress: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunProgressTool(int argc, char** argv) {
    // argv[0] is the command word here, not the program name, so a valid call has exactly two
    // words.
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string command = argv[0], path = argv[1];
    if (command == "dump") return Dump(path);
    if (command == "write") return Write(path);
    std::cerr << kUsage;
    return 2;
}

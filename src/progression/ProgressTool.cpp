#include "progression/ProgressTool.h"
#include <cstdio>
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

int Dump(const std::string& path) {
    std::string bytes, error;
    ProgressMaps maps;
    if (!Files::ReadAll(path, bytes, &error)) {
        std::cerr << "pourline progress: " << error << "\n";
        return 1;
    }
    if (!ProgressFile::Decode(bytes, maps, &error)) {
        std::cerr << "pourline progress: " << path << " cannot be read: " << error << "\n";
        return 1;
    }
    nlohmann::ordered_json doc = {{"IntValues", maps.IntValues}, {"FloatValues", maps.FloatValues}, {"StringValues", maps.StringValues}};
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
                if (!v.is_number()) {
                    error = where + " must be a number";
                    return false;
                }
                maps.FloatValues[e.key()] = v.get<float>();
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
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        std::cerr << "pourline progress: standard input is not valid JSON\n";
        return 1;
    }
    ProgressMaps maps;
    std::string error;
    if (!FromJson(doc, maps, error)) {
        std::cerr << "pourline progress: standard input: " << error << "\n";
        return 1;
    }
    if (!AtomicFile::Write(path, ProgressFile::Encode(maps), &error)) {
        std::cerr << "pourline progress: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunProgressTool(int argc, char** argv) {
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

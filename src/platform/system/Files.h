#pragma once
#include <string>

/// Whole-file reads and writes. Failures return false and, when asked, a message naming the file.
class Files {
public:
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr);
    static bool WriteAll(const std::string& path, const std::string& data, std::string* error = nullptr);
    static bool Exists(const std::string& path);
};

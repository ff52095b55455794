#pragma once
#include <cstdint>
#include <string>

/// Whole-file reads and writes. Failures return false and, when asked, a message naming the file.
class Files {
public:
    /// A file larger than `maxBytes` is refused with its size before anything is read.
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr,
                        size_t maxBytes = SIZE_MAX);
    static bool WriteAll(const std::string& path, const std::string& data, std::string* error = nullptr);
    static bool Exists(const std::string& path);
};

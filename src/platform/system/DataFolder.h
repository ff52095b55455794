#pragma once
#include <string>

/// The per-user writable folder: progress, log, screenshots. Chosen once at start.
class DataFolder {
public:
    /// The folder with a trailing '/'; created on first use. SDL's per-user folder unless SetPath was called.
    static const std::string& Path();
    /// Uses `dir` instead (the `--data-dir` option); creates it when missing. False when it cannot be created.
    static bool SetPath(const std::string& dir);
};

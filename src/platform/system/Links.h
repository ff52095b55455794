#pragma once
#include <functional>
#include <string>

/// Opens an address in the system's browser or store app.
class Links {
public:
    using Opener = std::function<bool(const std::string& url)>;
    /// False, with the reason in `error` when given, when the system could not open it.
    static bool Open(const std::string& url, std::string* error = nullptr);
    /// Replaces the system call (headless runs and tests record instead of opening); nullptr restores it.
    static void SetOpener(Opener opener);
};

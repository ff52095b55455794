#pragma once
#include <string>

/// Replaces a file so that a crash or a full disk at any moment leaves either the old contents or the new
/// ones, never a mix: the data goes to a temporary file in the same folder, is flushed to the device, and
/// is renamed over the target.
class AtomicFile {
public:
    /// False with a message naming the file when any step fails; the target is then untouched and the
    /// temporary file removed.
    static bool Write(const std::string& path, const std::string& data, std::string* error);
};

#pragma once
#include <string>

/// Replaces a file so that a crash or a full disk at any moment leaves either the old contents or the new
/// ones, never a mix: the data goes to a temporary file in the same folder, is flushed to the device, and
/// is renamed over the target. Each write has a temporary name of its own ("game.gd.tmp-<pid>-XXXXXX"), so
/// two writers at once never take each other's file away; the last rename wins whole.
class AtomicFile {
public:
    /// False with a message naming the file when any step fails; the target is then untouched and the
    /// temporary file removed.
    static bool Write(const std::string& path, const std::string& data, std::string* error);
    /// Removes temporary files of `path` left by writers that were killed mid-save (their process is gone),
    /// and the single shared name older builds used. Returns how many it removed.
    static int RemoveStaleTemporaries(const std::string& path);
};

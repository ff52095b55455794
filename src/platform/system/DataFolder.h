#pragma once
#include <string>

/// The per-user writable folder: progress, log, screenshots. Chosen once at start.
class DataFolder {
public:
    /// The folder with a trailing '/'; created on first use. SDL's per-user folder unless SetPath was called.
    static const std::string& Path();
    /// Uses `dir` instead (the `--data-dir` option); creates it when missing. False when it cannot be created.
    static bool SetPath(const std::string& dir);
    /// Takes the folder for this process ("pourline.lock" in it, held until the process ends, however it
    /// ends), so two games never write one progress file in turn. False, with a message naming the folder,
    /// only when another process holds it; a folder where no lock file can be made is used unlocked.
    static bool Lock(std::string* error);
    /// Switches to a fresh private folder for a made-up run (screens, galleries, previews) so that nothing
    /// it saves reaches the player's folder; RemoveScratch deletes it. False when none can be made.
    static bool UseScratch();
    static void RemoveScratch();
};

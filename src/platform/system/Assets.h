#pragma once
#include <string>

/// Where the game's read-only assets live (levels, shaders, art, settings).
class Assets {
public:
    /// The assets folder with a trailing '/': the source tree's assets/ until Locate or SetRoot chooses one.
    static const std::string& Root();
    static void SetRoot(const std::string& dir);
    static std::string Path(const std::string& relative) { return Root() + relative; }
    /// Whether a name a file gives ("ui/star", "screens/fly.anim.json", a level's name) stays inside the
    /// assets folder: relative, with no ".." step, no empty name and no NUL. Checked before any such name
    /// is read, so a level cannot make the game read /dev/zero or another player's files.
    static bool Inside(const std::string& relative);
    /// The message for a name that is not Inside.
    static std::string Outside(const std::string& relative);
    /// Chooses the folder: `chosen` when given (it must exist), else the installed copy at
    /// ../share/games/pourline from the program, else "assets" beside the program, else — for the program in
    /// its build folder only — the source tree's assets/ it was built from. False with a message naming
    /// every place looked at.
    static bool Locate(const std::string& chosen, std::string* error);
    /// Whether the folder is one a designer edits (named with --assets, or the source tree), as opposed to
    /// the copy the game was installed or shipped with, which the game never writes into.
    static bool IsWorkingCopy();
};

#pragma once
#include <string>
#include <vector>

/// What `pourline --version` prints and the log's first line says: the program's version and the libraries
/// and GL driver it found at run time, the first things to ask for in a player's report.
class VersionInfo {
  public:
    /// `git describe` of the tree it was built from, or the project's version outside git.
    static const char* Program();
    /// The GL renderer of a context made offscreen for the question; "unavailable" when none can be made.
    static std::string ProbeRenderer();
    /// "pourline 0.1.0+175.gf99c371", "SDL 2.26.5", "Box2D 2.4.1", "GL renderer: <renderer>".
    static std::vector<std::string> Lines(const std::string& renderer);
    /// The lines joined with "; " (the log's first line).
    static std::string OneLine(const std::string& renderer);
};

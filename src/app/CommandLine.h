#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The parsed command line of `pourline`.
struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    int frames = -1;
    uint32_t seed = 0;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    bool sandbox = false;
    bool gpu = false;  ///< the sandbox with the GPU liquid
    bool uiGallery = false;
    /// Headless: start from the loading screen, as a window does, instead of the main scene.
    bool loading = false;
    int skin = 0;
    /// Where to write the contact sheet of every skin's preview instead of playing ("" = play).
    std::string skinPreviews;
    bool declineRewarded = false;
    /// A menu or reward screen to show in the screen gallery instead of playing ("" = play).
    std::string screen;
    /// Window or offscreen size in pixels.
    int width = 540, height = 960;
    bool debugLog = false;
    /// Play this level (headless: only this one) instead of the catalogue's next level.
    std::string level;
    /// A solution file whose strokes are played as input (headless with --level).
    std::string replay;
    /// Authoring keys: arrows turn gravity, space restarts the level.
    bool editor = false;
    /// A new player plays the whole catalogue with the recorded solutions, through every screen between.
    bool playThrough = false;
    /// `--edit [NAME]`: the level editor on that level (a new empty one when it has no file yet).
    bool edit = false;
    std::string editLevel;
    /// With --edit: run this file's actions without a window.
    std::string script;
    /// A tool run instead of the game ("progress", "validate-levels", "format-levels") and its own arguments.
    std::string tool;
    std::vector<std::string> toolArgs;

    /// Empty error on success.
    static CommandLine Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

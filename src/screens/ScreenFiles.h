#pragma once
#include <string>

class Scene;

/// Loads the menu and reward screens into a scene from assets/screens/ and leaves only the top bar and the
/// home overlay showing. Each screen's object is active while it loads, so it registers itself, and is
/// hidden afterwards.
class ScreenFiles {
public:
    /// False with the file, object and field named in `error` when a screen file is bad.
    static bool Load(Scene& scene, std::string* error);
    /// Hides every screen but the top bar and the home overlay.
    static void HideAll();
};

#pragma once
#include <string>
#include <vector>
#include "app/LevelJson.h"

/// Every piece a level can hold, as the object a designer would write by hand from docs/levels.md: adding
/// one to a level copies its template, names it and places it. Drains and switches are listed once the
/// game has their components.
class EditorPalette {
public:
    struct Entry {
        std::string id;     ///< what scripts name it by ("tap", "wall-box")
        std::string label;  ///< the palette's button
        LevelJson::Tree object;
    };
    /// Made at the first call, once the game's components are registered.
    static const std::vector<Entry>& Entries();
    static const Entry* Find(const std::string& id);
    /// The ground pictures a level may use ("ground/hill"), from the assets' ground/ folder.
    static std::vector<std::string> GroundPictures();
};

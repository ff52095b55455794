#pragma once
#include <string>
#include <vector>
#include "app/LevelJson.h"

/// Every piece a level can hold, as the object a designer would write by hand from docs/levels.md: adding
/// one to a level copies its template, names it and places it. Drains and switches join the list when
/// their components exist (a template each, nothing else to change).
class EditorPalette {
public:
    struct Entry {
        std::string id;     ///< what scripts name it by ("tap", "wall-box")
        std::string label;  ///< the palette's button
        LevelJson::Tree object;
    };
    static const std::vector<Entry>& Entries();
    static const Entry* Find(const std::string& id);
    /// The ground pictures a level may use ("ground/hill"), from the assets' ground/ folder.
    static std::vector<std::string> GroundPictures();
};

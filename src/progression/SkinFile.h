#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "progression/Skin.h"

/// Reads the skins' looks from a skins file (assets/skins.json): an object with the four lists
/// "coinsSkins", "chestSkins", "rewardedSkins" and "dailySkins", each an array of skins whose fields are
/// named as in Skin (with "name", the skin's name). Materials are given by shader asset name (skins naming the same shader share one
/// material, as the renderers expect of a shared material), sprites by the name of a picture in
/// assets/art. Progress fields (key, unlocked state, store keys, day) are not read: the catalogue sets them.
class SkinFile {
public:
    struct Lists {
        std::vector<std::shared_ptr<Skin>> coinsSkins, chestSkins, rewardedSkins, dailySkins;
    };

    /// The lists, or none with an error naming the file, the skin and the field (also logged).
    static std::optional<Lists> Load(const std::string& path, std::string* error = nullptr);
    /// The same from text; `file` names it in messages.
    static std::optional<Lists> Parse(const std::string& file, const std::string& text, std::string* error = nullptr);
    /// assets/skins.json.
    static std::string DefaultPath();
};

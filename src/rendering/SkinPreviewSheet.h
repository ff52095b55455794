#pragma once
#include <string>
#include <vector>

struct Skin;

/// A contact sheet of skin previews: one row per list of skins, left to right in list order, written as
/// one PNG, to judge every skin's look side by side. Needs a GL context.
class SkinPreviewSheet {
public:
    static constexpr int kCell = 128;  ///< preview edge, pixels
    static constexpr int kGap = 8;     ///< pixels between previews and around the sheet

    /// False with a message naming the path when there is no GL context or the file cannot be written.
    static bool Write(const std::string& path, const std::vector<std::vector<const Skin*>>& rows, std::string* error = nullptr);
};

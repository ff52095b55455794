#pragma once
#include <string>
#include <nlohmann/json.hpp>

/// The one layout level files are written in, so that a level loaded and saved unchanged is the same file
/// byte for byte and a change shows in a diff as the lines it touched: members in the file's own order,
/// one a line, indented one space a level; an array of numbers, or of arrays of numbers (a position, an
/// outline's points, a colour), on one line; any other array one element a line. Whole numbers stay
/// whole (`40`) and the others are written as the shortest text that reads back as the same double,
/// keeping a point (`-170.0`), so a number never changes kind on a round trip.
class LevelJson {
public:
    /// Member order matters to a designer reading the file (name, position, components, children), so
    /// the tree keeps it.
    using Tree = nlohmann::ordered_json;

    /// False with the file, the place and the reason in `error` (the game's own JSON reader decides).
    static bool Parse(const std::string& text, const std::string& file, Tree& out, std::string* error);
    static std::string Write(const Tree& tree);
    /// Whether the text is already in the layout (the shipped levels are kept so).
    static bool IsCanonical(const std::string& text);
};

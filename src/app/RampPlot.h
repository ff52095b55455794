#pragma once
#include <string>
#include <vector>

/// The catalogue's difficulty ramp as a picture (`validate-levels --difficulty --plot FILE.png`): one bar
/// per play position, its height the level's openness, against the phases of the ramp and the openness each
/// phase aims for; a bar above its phase's aim or a level less than fair is drawn in red. Written as an SVG
/// beside the PNG (FILE.svg), which reads well in a diff.
class RampPlot {
public:
    struct Bar {
        int position = 0;  ///< 1-based play position in the catalogue
        std::string level;
        bool measured = false;
        double openness = 0;
        int fairWins = 0, fairOf = 0;
    };

    /// The openness a level at this play position aims at most for.
    static double AimAt(int position);
    static std::string Svg(const std::vector<Bar>& bars, int positions);
    /// Writes FILE.svg and FILE.png; false with `error` naming the file that could not be written.
    static bool Write(const std::string& pngPath, const std::vector<Bar>& bars, int positions, std::string& error);
};

/*
 * Checks which bars the difficulty plot paints red, and that writing the plot leaves a PNG and an
 * SVG side by side or reports why it could not.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "app/RampPlot.h"
#include "platform/system/Files.h"

namespace fs = std::filesystem;

TEST(RampPlotTest, ABarIsRedWhenAboveItsPhasesAimOrUnfair) {
    struct Case {
        int position;
        double openness;
        int fairWins;
        bool red;
    } cases[] = {
        {5, 0.40, 6, false},   // the opening levels teach: no aim
        {13, 0.08, 6, false},
        {13, 0.12, 6, true},   // above 0.10
        {30, 0.06, 5, true},   // above 0.05
        {40, 0.01, 3, true},   // closed but a riddle: too few nudged solutions win
        {40, 0.04, 4, false},
    };
    for (const Case& c : cases) {
        const RampPlot::Bar bar{c.position, "popart_n_x", true, c.openness, c.fairWins, 6};
        // Each picture holds a single bar, and the pattern needs the red fill directly before a
        // title, so a match belongs to that bar. At position 40, for example, 3 fair wins of 6
        // turn it red and 4 do not.
        const std::string svg = RampPlot::Svg({bar}, 57);
        EXPECT_EQ(svg.find("fill=\"#D9534F\"><title>") != std::string::npos, c.red)
            << "position " << c.position << " openness " << c.openness << " fairness " << c.fairWins;
    }
}

TEST(RampPlotTest, WritesThePictureAndItsSvgBesideIt) {
    const fs::path dir = fs::temp_directory_path() / ("pourline-ramp-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    // The second bar gives only a position and a name, leaving its other fields at their defaults.
    const std::vector<RampPlot::Bar> bars = {{1, "popart_n_001", true, 0.2, 6, 6}, {2, "popart_n_002"}};
    ASSERT_TRUE(RampPlot::Write((dir / "ramp.png").string(), bars, 57, error)) << error;
    std::string png, svg;
    ASSERT_TRUE(Files::ReadAll((dir / "ramp.png").string(), png));
    ASSERT_TRUE(Files::ReadAll((dir / "ramp.svg").string(), svg));
    // A PNG file starts with the byte 0x89, so its readable letters sit at offsets 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_NE(svg.find("popart_n_001 0.200 fairness 6/6"), std::string::npos);
    // The folder "missing" is never created, so the write has to fail and name the path in its
    // error.
    EXPECT_FALSE(RampPlot::Write((dir / "missing" / "ramp.png").string(), bars, 57, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    fs::remove_all(dir);
}

#pragma once
#include <cmath>
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"

/// A recorded way through a level: the strokes as world-space points, each with the level frame it was
/// drawn on (frame 0 is the frame the level is ready to play). Frames never decrease; points of one frame
/// are the pointer events of that frame, in order. Stored beside the level as "<level>.solution.json".
struct LevelSolution {
    struct Point {
        Vec2 position;  // world units
        int frame = 0;
    };
    /// Pressed at the first point, dragged through the others, released at the last.
    struct Stroke {
        std::vector<Point> points;
    };

    /// The most frames a solution may span, as many as `--frames` takes (about 19 days of play).
    static constexpr int kMaxFrames = 100000000;
    /// Points farther out than this from the level's centre are a damaged file (a level is about 320 x 568).
    static constexpr float kMaxCoordinate = 1e6f;

    std::string level;
    std::vector<Stroke> strokes;
    /// Level frames the solution has to complete the level in.
    int frames = 1200;
    /// The frame the level was completed on when the solution was recorded; -1 when unknown.
    int solvedFrame = -1;

    /// A coordinate as a solution file holds it, to a tenth of a unit. Loading snaps every point to it and the
    /// difficulty sample draws on it, so what is played is always what a saved file replays: the liquid can
    /// turn a hundredth of a unit into another outcome.
    static float OnFileGrid(double v) { return (float)(std::round(v * 10) / 10); }

    /// False with `error` naming the file and field.
    static bool Load(const std::string& path, LevelSolution& out, std::string& error);
    bool Save(const std::string& path, std::string& error) const;
    /// "<assets>/levels/<level>.solution.json".
    static std::string PathFor(const std::string& level);
};

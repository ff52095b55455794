#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"

/// Debug lines gathered during a frame (world units); the renderer draws them and then clears the list.
class DebugLines {
public:
    struct Line {
        Vec3 a, b;
        ColorF color;
    };
    static void Add(Vec3 a, Vec3 b, ColorF color);
    static const std::vector<Line>& lines() { return _lines; }
    static void Clear() { _lines.clear(); }

private:
    static inline std::vector<Line> _lines;
};

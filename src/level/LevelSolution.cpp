/*
 * Reads and writes recorded solutions as JSON. Load checks the document field by field and stops
 * at the first fault, with an error giving the path, the field and what was expected; Save writes
 * the same layout by hand. Points are snapped to a tenth of a unit on loading and printed with one
 * decimal, so a loaded solution keeps its coordinates when saved again.
 */
#include "level/LevelSolution.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "platform/system/Assets.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

std::string LevelSolution::PathFor(const std::string& level) { return Assets::Path("levels/" + level + ".solution.json"); }

bool LevelSolution::Load(const std::string& path, LevelSolution& out, std::string& error) {
    std::string text;
    if (!Files::ReadAll(path, text, &error, Files::kMaxReplayBytes)) return false;
    nlohmann::json doc;
    if (!JsonText::Parse(text, path, doc, &error)) return false;
    auto fail = [&](const std::string& field, const std::string& what) {
        error = path + ": " + field + ": " + what;
        return false;
    };
    if (!doc.is_object()) return fail("(document)", "not a JSON object");
    // Clears whatever the caller passed in, so fields missing from the file take their defaults:
    // 1200 frames and a solvedFrame of -1. A failure further down leaves out partly filled, so use
    // it only when Load returns true.
    out = LevelSolution{};
    if (doc.contains("level")) {
        if (!doc["level"].is_string()) return fail("level", "expected a string");
        out.level = doc["level"];
    }
    // Read as 64-bit and checked before narrowing: 2^32 + 900 must not become 900.
    auto whole = [&](const nlohmann::json& v, long long lo, long long hi, int& to) {
        // A number written as 1200.0 is refused, because the parser holds it as floating point.
        if (!v.is_number_integer()) return false;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type. Read as signed, a value of 2^63 or more would turn negative
        // and could pass the upper limit.
        const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= (uint64_t)hi && (lo <= 0 || v.get<uint64_t>() >= (uint64_t)lo)
                                                    : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
        if (!inRange) return false;
        to = (int)v.get<int64_t>();
        return true;
    };
    if (doc.contains("frames") && !whole(doc["frames"], 1, kMaxFrames, out.frames))
        return fail("frames", fmt::format("expected a whole number of frames from 1 to {}", kMaxFrames));
    if (doc.contains("solvedFrame") && !whole(doc["solvedFrame"], -1, kMaxFrames, out.solvedFrame))
        return fail("solvedFrame", fmt::format("expected a frame from 0 to {}, or -1", kMaxFrames));
    if (!doc.contains("strokes") || !doc["strokes"].is_array()) return fail("strokes", "expected an array of strokes");
    const nlohmann::json& strokes = doc["strokes"];
    // Kept across strokes, so a stroke cannot begin on an earlier frame than the last one ended
    // on. Starting at -1 lets the first point be on frame 0.
    int previousFrame = -1;
    for (size_t s = 0; s < strokes.size(); ++s) {
        const std::string where = "strokes[" + std::to_string(s) + "]";
        const nlohmann::json& points = strokes[s];
        if (!points.is_array() || points.empty()) return fail(where, "expected a non-empty array of [x, y, frame] points");
        Stroke stroke;
        for (size_t i = 0; i < points.size(); ++i) {
            const nlohmann::json& p = points[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            int frame = 0;
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number_integer())
                return fail(at, "expected [x, y, frame]");
            if (!whole(p[2], 0, kMaxFrames, frame)) return fail(at, fmt::format("the frame must be from 0 to {}", kMaxFrames));
            const double x = p[0].get<double>(), y = p[1].get<double>();
            // Written as a negated "within range" test, so a NaN would be refused too.
            if (!(std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate))
                return fail(at, fmt::format("the point must lie within -{0}..{0}", kMaxCoordinate));
            // For example, 12.34 is scaled to 123.4, rounded to 123 and stored as 12.3.
            const Vec2 position{OnFileGrid(x), OnFileGrid(y)};
            // Points of one frame are the events the device gave in that frame, played in file order.
            if (frame < previousFrame) return fail(at, "frames must not decrease from point to point and stroke to stroke");
            previousFrame = frame;
            stroke.points.push_back({position, frame});
        }
        out.strokes.push_back(std::move(stroke));
    }
    return true;
}

// The text is put together by hand to keep each stroke on one line; the level name goes through
// the JSON library so that quotes and backslashes are escaped.
bool LevelSolution::Save(const std::string& path, std::string& error) const {
    std::string text = "{\n  \"level\": " + nlohmann::json(level).dump() + ",\n  \"frames\": " + std::to_string(frames) +
                       ",\n  \"solvedFrame\": " + std::to_string(solvedFrame) + ",\n  \"strokes\": [";
    for (size_t s = 0; s < strokes.size(); ++s) {
        text += s ? ",\n    [" : "\n    [";
        for (size_t i = 0; i < strokes[s].points.size(); ++i) {
            const Point& p = strokes[s].points[i];
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s[%.1f, %.1f, %d]", i ? ", " : "", p.position.x, p.position.y, p.frame);
            text += buf;
        }
        text += "]";
    }
    // With no strokes the array closes on the line it opened on, giving "[]".
    text += strokes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return AtomicFile::Write(path, text, &error);
}

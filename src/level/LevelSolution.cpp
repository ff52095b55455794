#include "level/LevelSolution.h"
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include "platform/system/Assets.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Files.h"

std::string LevelSolution::PathFor(const std::string& level) { return Assets::Path("levels/" + level + ".solution.json"); }

int LevelSolution::lastInputFrame() const {
    int last = -1;
    for (const Stroke& s : strokes)
        for (const Point& p : s.points) last = std::max(last, p.frame);
    return last;
}

bool LevelSolution::Load(const std::string& path, LevelSolution& out, std::string& error) {
    std::string text;
    if (!Files::ReadAll(path, text, &error, Files::kMaxReplayBytes)) return false;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const std::string& field, const std::string& what) {
        error = path + ": " + field + ": " + what;
        return false;
    };
    if (doc.is_discarded() || !doc.is_object()) return fail("(document)", "not a JSON object");
    out = LevelSolution{};
    if (doc.contains("level")) {
        if (!doc["level"].is_string()) return fail("level", "expected a string");
        out.level = doc["level"];
    }
    for (const char* name : {"frames", "solvedFrame"})
        if (doc.contains(name) && !doc[name].is_number_integer()) return fail(name, "expected a whole number");
    out.frames = doc.value("frames", out.frames);
    out.solvedFrame = doc.value("solvedFrame", out.solvedFrame);
    if (out.frames <= 0) return fail("frames", "must be above 0");
    if (!doc.contains("strokes") || !doc["strokes"].is_array()) return fail("strokes", "expected an array of strokes");
    const nlohmann::json& strokes = doc["strokes"];
    int previousFrame = -1;
    for (size_t s = 0; s < strokes.size(); ++s) {
        const std::string where = "strokes[" + std::to_string(s) + "]";
        const nlohmann::json& points = strokes[s];
        if (!points.is_array() || points.empty()) return fail(where, "expected a non-empty array of [x, y, frame] points");
        Stroke stroke;
        for (size_t i = 0; i < points.size(); ++i) {
            const nlohmann::json& p = points[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number_integer())
                return fail(at, "expected [x, y, frame]");
            const int frame = p[2];
            if (frame <= previousFrame) return fail(at, "frames must increase from point to point and stroke to stroke");
            previousFrame = frame;
            stroke.points.push_back({{p[0].get<float>(), p[1].get<float>()}, frame});
        }
        out.strokes.push_back(std::move(stroke));
    }
    return true;
}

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
    text += strokes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return AtomicFile::Write(path, text, &error);
}

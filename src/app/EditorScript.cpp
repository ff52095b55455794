/*
 * Runs a JSON list of editing actions on one level without a window. The script is read and the
 * level opened first, then the actions go in order to a single document, so each sees the result
 * of those before it. Undo, redo, recording, checking and saving are handled here, and other kinds
 * go to the document's Apply. The first failure ends the run with exit code 1.
 */
#include "app/EditorScript.h"
#include <cstdio>
#include <fmt/format.h>
#include "app/EditorDocument.h"
#include "app/EditorRuns.h"
#include "platform/system/Files.h"

namespace {
bool ReadStrokes(const LevelJson::Tree& action, std::vector<LevelSolution::Stroke>& strokes, std::string& error) {
    auto it = action.find("strokes");
    if (it == action.end() || !it->is_array() || it->empty()) {
        error = "\"record-solution\" needs \"strokes\": [[[x, y, frame], ...], ...]";
        return false;
    }
    // Kept across strokes, not reset for each, so frames may repeat but not go back: a stroke
    // ending at frame 20 can't be followed by one starting at 15. Starting at 0 also refuses
    // negative frames.
    int last = 0;
    for (const auto& stroke : *it) {
        LevelSolution::Stroke s;
        if (!stroke.is_array() || stroke.empty()) {
            error = "\"strokes\": each stroke is a list of [x, y, frame] points";
            return false;
        }
        for (const auto& p : stroke) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number_integer()) {
                error = "\"strokes\": a point is [x, y, frame] with a whole frame";
                return false;
            }
            const int frame = p[2].get<int>();
            if (frame < last || frame > LevelSolution::kMaxFrames) {
                error = fmt::format("\"strokes\": frame {} is earlier than the point before it", frame);
                return false;
            }
            last = frame;
            s.points.push_back({{p[0].get<float>(), p[1].get<float>()}, frame});
        }
        strokes.push_back(std::move(s));
    }
    return true;
}
} // namespace

int EditorScript::Run(const std::string& level, const std::string& scriptPath) {
    EditorDocument document;
    std::string error, text;
    LevelJson::Tree script;
    // The || stops at the first failure, so `error` describes that step and the level isn't opened
    // when the script can't be read.
    if (!Files::ReadAll(scriptPath, text, &error, Files::kMaxSceneBytes) || !LevelJson::Parse(text, scriptPath, script, &error) ||
        !document.Open(level, error)) {
        std::fprintf(stderr, "pourline --edit: %s\n", error.c_str());
        return 1;
    }
    const LevelJson::Tree* actions = script.is_object() && script.contains("actions") ? &script["actions"] : nullptr;
    if (!actions || !actions->is_array()) {
        std::fprintf(stderr, "pourline --edit: %s: expected {\"actions\": [...]}\n", scriptPath.c_str());
        return 1;
    }
    for (size_t i = 0; i < actions->size(); ++i) {
        const LevelJson::Tree& action = (*actions)[i];
        const std::string kind = action.is_object() ? action.value("do", "") : "";
        bool ok = true;
        std::string message;
        if (kind == "undo" || kind == "redo") {
            ok = kind == "undo" ? document.Undo() : document.Redo();
            if (!ok) message = "nothing to " + kind;
        } else if (kind == "record-solution") {
            std::vector<LevelSolution::Stroke> strokes;
            const int frames = action.value("frames", 900);
            // Unreadable strokes skip the run, and `message` then holds the reason from
            // ReadStrokes.
            ok = ReadStrokes(action, strokes, message) && EditorRuns::Record(document, strokes, frames, message);
            if (ok) std::printf("%s: record-solution: %s\n", level.c_str(), message.c_str());
        } else if (kind == "check") {
            const LevelValidation::Line line = EditorRuns::Check(document);
            std::printf("%s\n", line.text.c_str());
            ok = line.ok;
            if (!ok) message = "the check failed";
        } else if (kind == "save") {
            ok = document.Save(message);
            if (ok) std::printf("%s: saved %s\n", level.c_str(), document.LevelPath().c_str());
        } else {
            // An action that isn't an object arrives here with an empty kind, and Apply supplies
            // the message.
            ok = document.Apply(action, message);
        }
        // Changes since the last "save" action are lost with the document, while files already
        // saved stay. Actions are numbered from 1 in the message.
        if (!ok) {
            std::fprintf(stderr, "pourline --edit: %s: action %zu (%s): %s\n", scriptPath.c_str(), i + 1,
                         kind.empty() ? "?" : kind.c_str(), message.c_str());
            return 1;
        }
    }
    return 0;
}

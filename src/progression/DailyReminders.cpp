/*
 * Keeps the pending reminders in one JSON file at the given path. No list is held in memory:
 * Pending parses the file anew on each call, and Schedule, Cancel and TakeDue replace its whole
 * content through Write. Load and save failures end in a log warning, so callers see an empty list
 * rather than an error.
 */
#include "progression/DailyReminders.h"
#include <nlohmann/json.hpp>
#include "platform/runtime/Log.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

std::string DailyReminders::DefaultPath() { return DataFolder::Path() + "reminders.json"; }

DailyReminders::DailyReminders(std::string path) : _path(std::move(path)) {}

void DailyReminders::Schedule(int64_t now) {
    Write({{now + kIntervalSeconds, kTitle, kText}, {now + 2 * kIntervalSeconds, kTitle, kText}});
}

void DailyReminders::Cancel() { Write({}); }

std::vector<DailyReminders::Reminder> DailyReminders::Pending() const {
    std::vector<Reminder> out;
    // Checked before reading so that a missing file, the plain "none pending" state, logs no
    // warning.
    if (!Files::Exists(_path)) return out;
    std::string text, error;
    if (!Files::ReadAll(_path, text, &error, Files::kMaxProgressBytes)) {
        Log::Warning("{}", error);
        return out;
    }
    nlohmann::json doc;
    // A failed parse becomes null, which the shape check below then turns away too.
    if (!JsonText::Parse(text, _path, doc, &error)) doc = nullptr;
    if (!doc.is_object() || !doc.contains("reminders") || !doc["reminders"].is_array()) {
        Log::Warning("{}: expected an object with a \"reminders\" array; reminders dropped", _path);
        return out;
    }
    const auto& list = doc["reminders"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& r = list[i];
        if (!r.is_object() || !r.contains("due") || !r["due"].is_number_integer()) {
            Log::Warning("{}: reminders[{}].due: expected an integer; reminder dropped", _path, i);
            continue;
        }
        out.push_back({r["due"].get<int64_t>(), r.value("title", std::string(kTitle)), r.value("text", std::string(kText))});
    }
    return out;
}

// With reminders at 86400 and 172800, now = 90000 returns the first and keeps the second; now =
// 200000 returns the second and leaves the list empty.
std::optional<DailyReminders::Reminder> DailyReminders::TakeDue(int64_t now) {
    std::vector<Reminder> pending = Pending(), left;
    std::optional<Reminder> due;
    for (const Reminder& r : pending) {
        if (r.due <= now) {
            if (!due || r.due > due->due) due = r;
        } else {
            left.push_back(r);
        }
    }
    // With nothing due the file is left untouched.
    if (due) Write(left);
    return due;
}

void DailyReminders::Write(const std::vector<Reminder>& reminders) {
    nlohmann::json list = nlohmann::json::array();
    for (const Reminder& r : reminders) list.push_back({{"due", r.due}, {"title", r.title}, {"text", r.text}});
    std::string error;
    if (!AtomicFile::Write(_path, nlohmann::json{{"reminders", list}}.dump(2) + "\n", &error))
        Log::Warning("{}", error);
}

/*
 * Turns the JSON text of the sound table into a SoundTable with one checked entry per event. Load
 * reads the file and hands the text to Parse, which checks the top level and the event names and
 * has ReadEntry fill each slot. Problems inside the table are thrown as SceneLoadError and caught
 * in Parse, where Fail logs them and returns an empty optional, so a caller gets a complete table
 * or none.
 */
#include "sound/SoundTable.h"
#include <nlohmann/json.hpp>
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

namespace {
// Beyond these a voice is either inaudible or a different sound; a typo is more likely than intent.
constexpr float kMaxSemitones = 24;
// The range messages below spell out 24 and 64 as text, so they have to change together with these
// constants.
constexpr int kMaxVoices = 64;

std::optional<SoundTable> Fail(const std::string& message, std::string* error) {
    Log::Error("{}", message);
    if (error) *error = message;
    return std::nullopt;
}

// The size test comes first because the subtraction is unsigned: for "pop" and ".wav", 3 - 4 would
// wrap to a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

SoundTableEntry ReadEntry(const nlohmann::json& fields, const std::string& where, const SoundTable::SoundKnown& known) {
    if (!fields.is_object()) throw SceneLoadError(where + ": expected an object of sound fields");
    FieldReader f(fields, where, nullptr, nullptr);
    SoundTableEntry e;
    // The one field without a default in SoundTableEntry, so it has to be present.
    if (!fields.contains("sound")) f.Fail("sound", "missing");
    f.Read("sound", e.sound);
    f.Read("volume", e.volume);
    f.Read("pitch", e.pitch);
    f.Read("pitchVariation", e.pitchVariation);
    f.Read("loop", e.loop);
    f.Read("maxInstances", e.maxInstances);
    f.Read("cooldown", e.cooldown);
    f.Read("pitchStep", e.pitchStep);
    f.Read("maxSteps", e.maxSteps);
    // Must follow the last Read: a new field needs its Read above this line, or tables that use it
    // are refused.
    f.CheckAllRead();
    if (!EndsWith(e.sound, ".wav") && !known(e.sound)) f.Fail("sound", "no sound named \"" + e.sound + "\"");
    // Negating the accepted range also refuses NaN, for which both comparisons are false.
    if (!(e.volume >= 0 && e.volume <= 1)) f.Fail("volume", "expected a number in 0..1");
    if (!(e.pitch >= -kMaxSemitones && e.pitch <= kMaxSemitones)) f.Fail("pitch", "expected semitones in -24..24");
    if (!(e.pitchVariation >= 0 && e.pitchVariation <= 12)) f.Fail("pitchVariation", "expected semitones in 0..12");
    if (e.maxInstances < 1) f.Fail("maxInstances", "must be at least 1");
    if (!(e.cooldown >= 0)) f.Fail("cooldown", "expected seconds, 0 or more");
    if (!(e.pitchStep >= -kMaxSemitones && e.pitchStep <= kMaxSemitones)) f.Fail("pitchStep", "expected semitones in -24..24");
    if (e.maxSteps < 0) f.Fail("maxSteps", "must be 0 or more");
    return e;
}
} // namespace

std::string SoundTable::DefaultPath() { return Assets::Path("sounds.json"); }

std::optional<SoundTable> SoundTable::Load(const std::string& path, const SoundKnown& known, std::string* error) {
    std::string text, readError;
    if (!Files::ReadAll(path, text, &readError, Files::kMaxSettingsBytes)) return Fail(readError, error);  // names the file
    return Parse(path, text, known, error);
}

std::optional<SoundTable> SoundTable::Parse(const std::string& file, const std::string& text, const SoundKnown& known,
                                            std::string* error) {
    nlohmann::json doc;
    std::string parseError;
    if (!JsonText::Parse(text, file, doc, &parseError)) return Fail(parseError, error);
    if (!doc.is_object()) return Fail(file + ": expected an object with \"events\"", error);
    SoundTable table;
    table.file = file;
    try {
        FieldReader top(doc, file, nullptr, nullptr);
        top.Read("maxVoices", table.maxVoices);
        const nlohmann::json* events = top.Take("events");
        top.CheckAllRead();
        if (table.maxVoices < 1 || table.maxVoices > kMaxVoices) top.Fail("maxVoices", "expected 1..64");
        if (!events) top.Fail("events", "missing");
        if (!events->is_object()) top.Fail("events", "expected an object of events");
        // Unknown names are looked for before missing ones, so a misspelt "fly_brust" is reported
        // under the name the designer typed and not as a missing "fly_burst".
        for (auto it = events->begin(); it != events->end(); ++it) {
            bool listed = false;
            for (std::string_view name : kSoundEventNames) listed = listed || it.key() == name;
            if (!listed) throw SceneLoadError(file + ", events." + it.key() + ": no such event");
        }
        // The position in kSoundEventNames is also the slot in entries, which operator[] reads by
        // enum value, so the names must stand in the order of SoundEvent.
        for (size_t i = 0; i < kSoundEventNames.size(); ++i) {
            std::string name(kSoundEventNames[i]);
            auto found = events->find(name);
            if (found == events->end()) throw SceneLoadError(file + ", events." + name + ": missing");
            table.entries[i] = ReadEntry(*found, file + ", events." + name, known);
        }
    } catch (const SceneLoadError& e) {
        return Fail(e.what(), error);
    }
    return table;
}

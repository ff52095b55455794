/*
 * Turns a clip's JSON into checked keyframe tracks and events, and works out a track's value at a
 * given time. FromJson throws at the first bad field, with a message that carries the field's
 * place, built up on the way down from clip to track to key. Sample makes no checks of its own: it
 * relies on FromJson having left at least one key in a track, in time order.
 */
#include "platform/ui/AnimationClip.h"
#include <algorithm>
#include <stdexcept>
#include "platform/runtime/MathTypes.h"
#include "platform/system/Assets.h"

namespace {
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw std::runtime_error(where + ": " + what); }

// The finite test comes after the conversion: 1e39 is a valid JSON number but becomes infinite as
// a float, and would spread through the interpolation in Sample.
float Number(const nlohmann::json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    float f = v.get<float>();
    if (!std::isfinite(f)) Fail(where, "expected a finite number");
    return f;
}

// Takes six or eight hex digits after the #, in either case; anything else returns false and
// leaves out untouched. The digits are checked first so that std::stoi cannot throw. In
// "#FFFFFF00" the pair at index 7 gives alpha 0, while the seven-character form gets alpha 1.
bool HexColor(const std::string& s, float out[4]) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    if (!std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit((unsigned char)c); })) return false;
    for (int i = 0; i < 4; ++i) out[i] = i < 3 || s.size() == 9 ? std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.0f : 1.0f;
    return true;
}

// The match is exact, case included. No return is needed after the loop because Fail is declared
// noreturn.
AnimationClip::Property PropertyNamed(const std::string& name, const std::string& where) {
    using P = AnimationClip::Property;
    static const std::pair<const char*, P> names[] = {{"position", P::Position}, {"scale", P::Scale}, {"rotation", P::Rotation},
                                                      {"color", P::Color}, {"alpha", P::Alpha}, {"active", P::Active},
                                                      {"sprite", P::Sprite}};
    for (auto& [n, p] : names)
        if (name == n) return p;
    Fail(where, "unknown property \"" + name + "\" (position, scale, rotation, color, alpha, active or sprite)");
}

// The layout of a key depends on the property, so the track's property must be known before its
// keys are read. Floats a property doesn't use stay 0.
AnimationClip::Key ReadKey(const nlohmann::json& k, AnimationClip::Property p, const std::string& where) {
    using P = AnimationClip::Property;
    if (!k.is_array() || k.size() < 2) Fail(where, "expected [time, value...]");
    AnimationClip::Key key;
    key.time = Number(k[0], where + "[0]");
    if (key.time < 0) Fail(where + "[0]", "expected a time of 0 or more");
    const std::string vw = where + "[1]";
    switch (p) {
    case P::Position:
        if (k.size() != 3) Fail(where, "expected [time, x, y]");
        key.value[0] = Number(k[1], vw), key.value[1] = Number(k[2], where + "[2]");
        break;
    case P::Scale:
        // One number fills both axes: [0.5, 1] gives 1 and 1, so Animator::Pose can read two
        // floats whichever form was written.
        if (k.size() == 2) key.value[0] = key.value[1] = Number(k[1], vw);
        else if (k.size() == 3) key.value[0] = Number(k[1], vw), key.value[1] = Number(k[2], where + "[2]");
        else Fail(where, "expected [time, scale] or [time, x, y]");
        break;
    case P::Rotation:
    case P::Alpha:
        if (k.size() != 2) Fail(where, "expected [time, value]");
        key.value[0] = Number(k[1], vw);
        break;
    case P::Color:
        // A string that is not a valid colour falls through to the size test below, where its two
        // elements match neither 4 nor 5, so it is refused there.
        if (k.size() == 2 && k[1].is_string() && HexColor(k[1].get<std::string>(), key.value)) break;
        if (k.size() != 5 && k.size() != 4) Fail(where, "expected [time, r, g, b, a] or [time, \"#RRGGBBAA\"]");
        // The size test keeps i at 4 or less, so i - 1 stays within the four floats of value.
        for (size_t i = 1; i < k.size(); ++i) key.value[i - 1] = Number(k[i], where + "[" + std::to_string(i) + "]");
        if (k.size() == 4) key.value[3] = 1;
        break;
    case P::Active:
        if (k.size() != 2 || !k[1].is_boolean()) Fail(where, "expected [time, true or false]");
        key.value[0] = k[1].get<bool>() ? 1.0f : 0.0f;
        break;
    case P::Sprite:
        if (k.size() != 2 || !k[1].is_string()) Fail(where, "expected [time, \"picture\"]");
        key.sprite = k[1].get<std::string>();
        if (!Assets::Inside(key.sprite)) Fail(where, Assets::Outside(key.sprite));
        break;
    }
    return key;
}
} // namespace

AnimationClip AnimationClip::FromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected a clip object");
    // Unknown names are refused, so a misspelt optional field such as "lop" is reported instead of
    // being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "tracks" && it.key() != "events")
            Fail(where + "." + it.key(), "not a field of a clip (length, loop, tracks, events)");
    AnimationClip clip;
    if (!j.contains("length")) Fail(where + ".length", "expected the clip's length in seconds");
    clip.length = Number(j["length"], where + ".length");
    // The length has to be known before the events are read, as their times are checked against
    // it.
    if (clip.length <= 0) Fail(where + ".length", "expected a length above 0");
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) Fail(where + ".loop", "expected true or false");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        const auto& tracks = j["tracks"];
        if (!tracks.is_array()) Fail(where + ".tracks", "expected an array");
        for (size_t i = 0; i < tracks.size(); ++i) {
            std::string tw = where + ".tracks[" + std::to_string(i) + "]";
            const auto& t = tracks[i];
            if (!t.is_object() || !t.contains("property") || !t["property"].is_string()) Fail(tw + ".property", "expected a property name");
            Track track;
            track.property = PropertyNamed(t["property"].get<std::string>(), tw + ".property");
            if (t.contains("path")) {
                if (!t["path"].is_string()) Fail(tw + ".path", "expected a child's path of names");
                track.path = t["path"].get<std::string>();
            }
            if (t.contains("spritePixels")) {
                if (!t["spritePixels"].is_number_integer()) Fail(tw + ".spritePixels", "expected a whole number of pixels");
                // Whole numbers out of range are pulled in, not refused: 0 becomes 1 and 5000
                // becomes 4096.
                track.spritePixels = std::clamp(t["spritePixels"].get<int>(), 1, 4096);
            }
            // An empty list is refused because Sample reads a key without testing that there is
            // one.
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) Fail(tw + ".keys", "expected an array of keys");
            for (size_t k = 0; k < t["keys"].size(); ++k)
                track.keys.push_back(ReadKey(t["keys"][k], track.property, tw + ".keys[" + std::to_string(k) + "]"));
            // Sample's scan stops at the first later key, so order matters. Equal times pass and
            // make a jump: with [0.2, 1] then [0.2, 5], the value at 0.2 is 5.
            for (size_t k = 1; k < track.keys.size(); ++k)
                if (track.keys[k].time < track.keys[k - 1].time) Fail(tw + ".keys[" + std::to_string(k) + "]", "keys must come in time order");
            clip.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        const auto& events = j["events"];
        if (!events.is_array()) Fail(where + ".events", "expected an array");
        for (size_t i = 0; i < events.size(); ++i) {
            std::string ew = where + ".events[" + std::to_string(i) + "]";
            const auto& e = events[i];
            if (!e.is_object()) Fail(ew, "expected {\"time\", \"component\", \"method\"}");
            Event ev;
            if (!e.contains("time")) Fail(ew + ".time", "expected the event's time in seconds");
            ev.time = Number(e["time"], ew + ".time");
            if (ev.time < 0 || ev.time > clip.length) Fail(ew + ".time", "expected a time within the clip");
            for (const char* f : {"component", "method"})
                if (!e.contains(f) || !e[f].is_string() || e[f].get<std::string>().empty()) Fail(ew + "." + f, "expected a name");
            ev.component = e["component"].get<std::string>();
            ev.method = e["method"].get<std::string>();
            clip.events.push_back(std::move(ev));
        }
        // Events may be written in any order. The stable sort keeps file order among those sharing
        // a time, and Animator calls them in that order.
        std::stable_sort(clip.events.begin(), clip.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return clip;
}

// With keys [0, 0] and [0.5, 1], time 0.25 stops the scan at next = 1, so u = 0.25 / 0.5 = 0.5 and
// out[0] = 0.5. All four floats are written whatever the property; the caller takes those it
// needs. stepped may be null.
void AnimationClip::Sample(const Track& track, float time, float out[4], const Key** stepped) {
    const auto& keys = track.keys;
    size_t next = 0;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const Key& before = keys[next == 0 ? 0 : next - 1];
    if (stepped) *stepped = &before;
    // Nothing is blended before the first key, from the last key onwards, or for the active flag
    // and the sprite: one key's value is copied as it is.
    if (next == 0 || next == keys.size() || track.property == Property::Active || track.property == Property::Sprite) {
        for (int i = 0; i < 4; ++i) out[i] = (next == 0 ? keys[0] : before).value[i];
        return;
    }
    const Key& after = keys[next];
    float span = after.time - before.time;
    float u = span > 0 ? (time - before.time) / span : 1;
    for (int i = 0; i < 4; ++i) out[i] = before.value[i] + (after.value[i] - before.value[i]) * u;
}

/*
 * Turns the JSON fields of one component into typed values, throwing a SceneLoadError that names
 * the place and the field at the first bad value. Reads go through Take, which notes the name, so
 * CheckAllRead must come after the last read to spot leftovers. Plain values are written at once,
 * while references only queue a closure on the shared deferred list, which resolves the path
 * later. Until that list has run, the variables awaiting a reference must stay at the same
 * address.
 */
#include "platform/scene/FieldReader.h"
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fmt/format.h>
#include "platform/scene/GameObject.h"

FieldReader::FieldReader(const nlohmann::json& fields, std::string where, std::vector<std::function<void()>>* deferred,
                         std::function<GameObject*(const std::string&)> resolve)
    : _fields(fields), _where(std::move(where)), _deferred(deferred), _resolve(std::move(resolve)) {}

// The name is recorded even when the field is absent, and a JSON null counts as absent. The
// pointer leads into _fields, which the reader holds by reference, so the JSON must outlive both.
const nlohmann::json* FieldReader::Take(const char* name) {
    _read.push_back(name);
    auto it = _fields.find(name);
    return it == _fields.end() || it->is_null() ? nullptr : &*it;
}

void FieldReader::Fail(const char* name, const std::string& what) const {
    throw SceneLoadError(_where + ", field \"" + name + "\": " + what);
}

void FieldReader::Read(const char* name, bool& out) {
    if (const nlohmann::json* v = Take(name)) {
        if (!v->is_boolean()) Fail(name, "expected true or false");
        out = v->get<bool>();
    }
}

float FieldReader::Number(const char* name, const nlohmann::json& v) const {
    if (!v.is_number()) Fail(name, "expected a number");
    double d = v.get<double>();
    // A number such as 1e39 is finite as a double but above FLT_MAX (about 3.4e38), so it is
    // refused before the narrowing cast.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail(name, fmt::format("{} is not a finite number", v.dump()));
    return (float)d;
}

void FieldReader::Read(const char* name, int& out) {
    Read(name, out, INT_MIN, INT_MAX);
}

void FieldReader::Read(const char* name, int& out, int lo, int hi) {
    if (const nlohmann::json* v = Take(name)) {
        if (!v->is_number_integer()) Fail(name, "expected an integer");
        // The parser keeps non-negative integers unsigned, so both kinds are compared without a cast that wraps.
        bool inRange;
        if (v->is_number_unsigned()) {
            uint64_t u = v->get<uint64_t>();
            // The signs of the bounds are tested before they are cast to unsigned. For -5..-1, hi
            // >= 0 fails at once, as no unsigned value can fit; for -5..10, lo <= 0 admits 7
            // without comparing it to a wrapped -5.
            inRange = hi >= 0 && u <= (uint64_t)hi && (lo <= 0 || u >= (uint64_t)lo);
        } else {
            int64_t n = v->get<int64_t>();
            inRange = n >= lo && n <= hi;
        }
        if (!inRange) Fail(name, fmt::format("{} is outside {}..{}", v->dump(), lo, hi));
        // Cannot truncate, since the check above has confined the value to the range of int.
        out = (int)v->get<int64_t>();
    }
}

void FieldReader::Read(const char* name, float& out) {
    if (const nlohmann::json* v = Take(name)) out = Number(name, *v);
}

void FieldReader::Read(const char* name, float& out, float lo, float hi) {
    if (const nlohmann::json* v = Take(name)) {
        float f = Number(name, *v);
        // Number has already refused NaN, which would slip through both comparisons.
        if (f < lo || f > hi) Fail(name, fmt::format("{} is outside {}..{}", v->dump(), lo, hi));
        out = f;
    }
}

void FieldReader::Read(const char* name, Vec2& out, float lo, float hi) {
    // Works on a copy, so out keeps its value unless both coordinates are in range.
    Vec2 v = out;
    Read(name, v);
    if (v.x < lo || v.x > hi || v.y < lo || v.y > hi) Fail(name, fmt::format("[{}, {}] is outside {}..{}", v.x, v.y, lo, hi));
    out = v;
}

void FieldReader::Read(const char* name, std::string& out) {
    if (const nlohmann::json* v = Take(name)) {
        if (!v->is_string()) Fail(name, "expected a string");
        out = v->get<std::string>();
    }
}

// Checks the shape only; callers then pass the elements through Number, which checks their
// magnitude.
static bool NumberArray(const nlohmann::json& v, size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    return std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
}

void FieldReader::Read(const char* name, Vec2& out) {
    if (const nlohmann::json* v = Take(name)) {
        if (!NumberArray(*v, 2, 2)) Fail(name, "expected [x, y]");
        out = {Number(name, (*v)[0]), Number(name, (*v)[1])};
    }
}

void FieldReader::Read(const char* name, Vec3& out) {
    if (const nlohmann::json* v = Take(name)) {
        if (!NumberArray(*v, 2, 3)) Fail(name, "expected [x, y] or [x, y, z]");
        // A two-element array sets z to 0 rather than keeping the component's default.
        out = {Number(name, (*v)[0]), Number(name, (*v)[1]), v->size() > 2 ? Number(name, (*v)[2]) : 0.0f};
    }
}

void FieldReader::Read(const char* name, ColorF& out) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (NumberArray(*v, 3, 4)) {
        out = {Number(name, (*v)[0]), Number(name, (*v)[1]), Number(name, (*v)[2]), v->size() > 3 ? Number(name, (*v)[3]) : 1.0f};
        return;
    }
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // Seven characters are # and three pairs; nine add the alpha pair. The digits are checked
        // first because stoi would throw its own exception on "zz" and stop early on "1z".
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit((unsigned char)c); });
        if (hex) {
            // Pair i starts at 1 + 2i: in "#FF8000", byte(1) reads "80", which is 128, and gives
            // 128 / 255, about 0.502.
            auto byte = [&](int i) { return std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.0f; };
            out = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
            return;
        }
    }
    Fail(name, "expected [r, g, b, a] or \"#RRGGBBAA\"");
}

void FieldReader::ReadRef(const char* name, GameObject*& out) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, "expected the path of an object (\"Root/Child\")");
    std::string path = v->get<std::string>();
    std::string where = _where;
    auto resolve = _resolve;
    GameObject** target = &out;
    _deferred->push_back([=] {
        GameObject* o = resolve(path);
        if (!o) throw SceneLoadError(where + ", field \"" + std::string(name) + "\": no object at \"" + path + "\"");
        *target = o;
    });
}

void FieldReader::ReadRef(const char* name, Transform*& out) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (!v->is_string()) Fail(name, "expected the path of an object (\"Root/Child\")");
    // The closure may run after this reader is gone, so path, place, field name and resolver are
    // copied into it; only the target is held by address.
    std::string path = v->get<std::string>(), where = _where, field = name;
    auto resolve = _resolve;
    Transform** target = &out;
    _deferred->push_back([=] {
        GameObject* o = resolve(path);
        if (!o) throw SceneLoadError(where + ", field \"" + field + "\": no object at \"" + path + "\"");
        *target = o->transform();
    });
}

void FieldReader::ReadRefs(const char* name, std::vector<Transform*>& out) {
    const nlohmann::json* v = Take(name);
    if (!v) return;
    if (!v->is_array()) Fail(name, "expected an array of object paths");
    // Sized up front with nulls so that each closure fills its own slot and file order is kept.
    // The vector must not shrink before the closures have run.
    out.assign(v->size(), nullptr);
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) Fail(name, "expected an array of object paths");
        std::string path = (*v)[i].get<std::string>(), where = _where, field = name;
        auto resolve = _resolve;
        std::vector<Transform*>* target = &out;
        _deferred->push_back([=] {
            GameObject* o = resolve(path);
            if (!o) throw SceneLoadError(where + ", field \"" + field + "\": no object at \"" + path + "\"");
            (*target)[i] = o->transform();
        });
    }
}

void FieldReader::CheckAllRead() const {
    for (auto it = _fields.begin(); it != _fields.end(); ++it) {
        // This key is let through even if nothing has read it.
        if (it.key() == "type") continue;
        if (std::find(_read.begin(), _read.end(), it.key()) == _read.end())
            throw SceneLoadError(_where + ", field \"" + it.key() + "\": not a field of this component");
    }
}

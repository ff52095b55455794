/*
 * Turns the JSON object of the liquid's settings into a checked FluidSettings. Small readers each
 * check one value and throw a FieldError that carries the path of the field, and FromJson catches
 * it at the top and turns it into a false result with a message. Reading stops at the first fault,
 * so one message names one field. Values are gathered in a local object and handed over only when
 * the whole section has passed.
 */
#include "fluid/FluidSettings.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include "platform/system/Settings.h"

namespace {
// The index field of a particle is 16 bits and must equal its slot.
constexpr int kMaxCapacity = 65535;
// The native module shares its passes with at most this many threads.
constexpr int kMaxSolverThreads = 8;

// The one exception type FromJson catches, so a reader added here has to report bad input through
// it; any other exception passes on to the caller.
struct FieldError : std::runtime_error {
    FieldError(const std::string& field, const std::string& what) : std::runtime_error(field + ": " + what) {}
};

// Returns a reference into `object`, valid as long as the JSON it came from. `path` serves only
// the message.
const nlohmann::json& Member(const nlohmann::json& object, const std::string& path, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) throw FieldError(path + "/" + name, "missing");
    return *it;
}

float Number(const nlohmann::json& v, const std::string& field) {
    if (!v.is_number()) throw FieldError(field, "expected a number");
    // Checked as the double it was read as: narrowing a value past the float range is itself undefined.
    const double d = v.get<double>();
    // The range test comes before the cast, so 1e39, a valid double, is refused here instead of
    // being narrowed.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) throw FieldError(field, "expected a finite number");
    return (float)d;
}

// The bound itself is refused, and the test runs on the narrowed float: 1e-60 becomes 0 and fails
// a bound of 0. The message prints `low` as an integer, so a fractional bound would be reported
// wrongly rounded.
float NumberAbove(const nlohmann::json& v, const std::string& field, float low) {
    const float f = Number(v, field);
    if (!(f > low)) throw FieldError(field, "expected a number above " + std::to_string((int)low));
    return f;
}

float NonNegative(const nlohmann::json& v, const std::string& field) {
    const float f = Number(v, field);
    if (f < 0) throw FieldError(field, "expected a number of 0 or more");
    return f;
}

Vec2 Pair(const nlohmann::json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 2) throw FieldError(field, "expected [x, y]");
    return {Number(v[0], field + "[0]"), Number(v[1], field + "[1]")};
}

// Both ends of 0..1 are allowed. The index of the component joins the field name, so a bad alpha
// in the third colour is reported at fluid/knownColors[2][3].
ColorF Color(const nlohmann::json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 4) throw FieldError(field, "expected [r, g, b, a]");
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        c[i] = Number(v[i], field + "[" + std::to_string(i) + "]");
        if (c[i] < 0 || c[i] > 1) throw FieldError(field + "[" + std::to_string(i) + "]", "expected a value in 0..1");
    }
    return {c[0], c[1], c[2], c[3]};
}

// Fills every solver value except capacity, which FromJson sets from the outer section. A
// "capacity" written inside this block is therefore refused as unknown.
void ReadPars(const nlohmann::json& v, const std::string& path, FluidSimulationPars& p) {
    if (!v.is_object()) throw FieldError(path, "expected an object");
    struct Field {
        const char* name;
        float* target;
        enum { Any, Positive, NonNegative } rule;
        bool required;
    };
    // One row ties a JSON name to its target, its range rule and whether it may be absent. The
    // loop that reads and the check for unknown names both use this table, so a new float needs
    // only a new row.
    const Field fields[] = {
        {"h", &p.h, Field::Positive, true},
        {"maxDisplacement", &p.maxDisplacement, Field::NonNegative, true},
        {"viscocityA", &p.viscocityA, Field::NonNegative, true},
        {"viscocityB", &p.viscocityB, Field::NonNegative, true},
        {"k", &p.k, Field::Any, true},
        {"knear", &p.knear, Field::Any, true},
        {"restDensity", &p.restDensity, Field::Any, true},
        {"r", &p.r, Field::NonNegative, true},
        {"velocityLimit", &p.velocityLimit, Field::NonNegative, true},
        {"springK", &p.springK, Field::Any, true},
        {"yieldRatio", &p.yieldRatio, Field::Any, false},
        {"plasticity", &p.plasticity, Field::Any, false},
        {"kspring", &p.kspring, Field::Any, false},
        {"impossibleV", &p.impossibleV, Field::Any, false},
    };
    for (const Field& f : fields) {
        const std::string field = path + "/" + f.name;
        auto it = v.find(f.name);
        // An absent optional value is written as 0 rather than skipped, so the result does not
        // depend on what `p` held before.
        if (it == v.end()) {
            if (f.required) throw FieldError(field, "missing");
            *f.target = 0;
            continue;
        }
        switch (f.rule) {
        case Field::Positive: *f.target = NumberAbove(*it, field, 0); break;
        case Field::NonNegative: *f.target = NonNegative(*it, field); break;
        case Field::Any: *f.target = Number(*it, field); break;
        }
    }
    // Gravity is a pair and does not fit the table of floats, which is why it is read here and
    // named separately in the check below.
    const Vec2 g = Pair(Member(v, path, "gravity"), path + "/gravity");
    p.gravity = FluidVec2{g.x, g.y};
    // The misspelled names are the real ones; a corrected spelling would silently be ignored, so refuse it.
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = it.key() == "gravity";
        for (const Field& f : fields) known = known || it.key() == f.name;
        if (!known) throw FieldError(path + "/" + it.key(), "unknown field");
    }
}
} // namespace

// On failure `out` keeps its former contents, and `error` may be null when the caller wants no
// message. A null `section` counts as a missing one.
bool FluidSettings::FromJson(const nlohmann::json* section, const std::string& file, FluidSettings& out,
                             std::string* error) {
    const std::string path = "fluid";
    try {
        if (!section) throw FieldError(path, "missing");
        if (!section->is_object()) throw FieldError(path, "expected an object");
        FluidSettings s;
        const nlohmann::json& capacity = Member(*section, path, "capacity");
        // The value must be written as an integer: 1000.0 is stored by the JSON library as a
        // floating-point number and is refused. Comparing as long long keeps a value too large for
        // 32 bits from wrapping into the valid range.
        if (!capacity.is_number_integer() || capacity.get<long long>() < 1 || capacity.get<long long>() > kMaxCapacity)
            throw FieldError(path + "/capacity", "expected an integer in 1.." + std::to_string(kMaxCapacity));
        ReadPars(Member(*section, path, "simulationPars"), path + "/simulationPars", s.simulationPars);
        // Safe to narrow, since the check above limits it to 65535.
        s.simulationPars.capacity = capacity.get<int32_t>();

        const nlohmann::json& colors = Member(*section, path, "knownColors");
        if (!colors.is_array()) throw FieldError(path + "/knownColors", "expected an array of [r, g, b, a]");
        for (size_t i = 0; i < colors.size(); ++i)
            s.knownColors.push_back(Color(colors[i], path + "/knownColors[" + std::to_string(i) + "]"));

        const nlohmann::json& chipmunk = Member(*section, path, "ChipmunkCollisions");
        if (!chipmunk.is_boolean()) throw FieldError(path + "/ChipmunkCollisions", "expected true or false");
        s.ChipmunkCollisions = chipmunk.get<bool>();

        s.groundTexturePadding = Number(Member(*section, path, "groundTexturePadding"), path + "/groundTexturePadding");
        // The only optional key of the section; without it the default 0 stays, which means
        // automatic.
        if (auto threads = section->find("solverThreads"); threads != section->end()) {
            if (!threads->is_number_integer() || threads->get<long long>() < 0 ||
                threads->get<long long>() > kMaxSolverThreads)
                throw FieldError(path + "/solverThreads",
                                 "expected an integer in 0.." + std::to_string(kMaxSolverThreads) + " (0: automatic)");
            s.solverThreads = threads->get<int>();
        }
        // Catches misspelled keys, which matters most for the optional solverThreads, as its
        // absence raises no error. A new key has to be added to this list as well as read above,
        // or files that use it are refused.
        for (auto it = section->begin(); it != section->end(); ++it)
            if (it.key() != "capacity" && it.key() != "simulationPars" && it.key() != "knownColors" &&
                it.key() != "ChipmunkCollisions" && it.key() != "groundTexturePadding" && it.key() != "solverThreads")
                throw FieldError(path + "/" + it.key(), "unknown field");
        // Reached only after every check, so the caller never sees a half-read section.
        out = std::move(s);
        return true;
    } catch (const FieldError& e) {
        if (error) *error = file + ": " + e.what();
        return false;
    }
}

bool FluidSettings::Load(FluidSettings& out, std::string* error) {
    return FromJson(Settings::Find("fluid"), "assets/settings.json", out, error);
}

// The liquid's designer values: the shipped file is valid, and every kind of bad value is refused with
// the file and the field named.

#include <gtest/gtest.h>
#include <functional>
#include "fluid/Fluid.h"
#include "fluid/FluidSettings.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"

namespace {
// The smallest changes to this object make the other cases, so it must stay valid itself. It
// leaves out plasticity, yieldRatio and solverThreads, which are optional.
nlohmann::json Valid() {
    return nlohmann::json::parse(R"({
        "capacity": 100,
        "simulationPars": {"h": 8, "maxDisplacement": 40, "viscocityA": 1, "viscocityB": 0.05, "k": 30,
                           "knear": 120, "restDensity": 3, "r": 1, "velocityLimit": 60, "gravity": [0, -12],
                           "springK": 1},
        "knownColors": [[1, 0, 0, 1]],
        "ChipmunkCollisions": false,
        "groundTexturePadding": 2
    })");
}
} // namespace

// FluidSettings::Load takes no JSON and reads what Settings::Load put into the shared settings, so
// the order of the two calls matters. The checks are loose bounds, which lets the values be tuned
// without touching the test.
TEST(FluidSettingsTest, ShippedSettingsAreValid) {
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    FluidSettings s;
    ASSERT_TRUE(FluidSettings::Load(s, &error)) << error;
    EXPECT_GE(s.simulationPars.capacity, 1000);
    EXPECT_GT(s.simulationPars.h, 0);
    EXPECT_FALSE(s.knownColors.empty());
    // The settings are global, so they are emptied again to keep the shipped values out of later
    // tests.
    Settings::Set(nlohmann::json::object());
}

TEST(FluidSettingsTest, ReadsEveryValue) {
    FluidSettings s;
    std::string error;
    nlohmann::json v = Valid();
    v["simulationPars"]["plasticity"] = 0.5;
    v["ChipmunkCollisions"] = true;
    v["solverThreads"] = 3;
    ASSERT_TRUE(FluidSettings::FromJson(&v, "settings.json", s, &error)) << error;
    // In the file capacity stands beside simulationPars, but it is stored inside the parsed
    // simulationPars.
    EXPECT_EQ(s.simulationPars.capacity, 100);
    EXPECT_EQ(s.simulationPars.h, 8);
    EXPECT_EQ(s.simulationPars.gravity.y, -12);
    EXPECT_EQ(s.simulationPars.plasticity, 0.5f);
    // yieldRatio is not in the JSON, so this checks the default of an optional field.
    EXPECT_EQ(s.simulationPars.yieldRatio, 0);
    EXPECT_EQ(s.knownColors.size(), 1u);
    EXPECT_TRUE(s.ChipmunkCollisions);
    EXPECT_EQ(s.groundTexturePadding, 2);
    EXPECT_EQ(s.solverThreads, 3);
    // The same s is loaded again while it still holds 3 threads from the first load. An absent
    // field must therefore be reset to 0, not just left as it was.
    const nlohmann::json plain = Valid();
    ASSERT_TRUE(FluidSettings::FromJson(&plain, "settings.json", s, &error)) << error;
    EXPECT_EQ(s.solverThreads, 0); // absent: automatic
}

// Every case edits a fresh valid object in one place, and the whole message is compared, so both
// the wording and the path to the field are fixed here.
TEST(FluidSettingsTest, RefusesBadValuesNamingFileAndField) {
    struct Case {
        std::function<void(nlohmann::json&)> edit;
        std::string message;
    };
    // Range cases sit outside both ends, such as 0 and 70000 for capacity, and fractions are
    // refused instead of rounded. The spelling viscocityA is the key the loader knows, so
    // viscosityA is reported as unknown. In the second colour case the path [0][2] points at the
    // third component of the first colour, whose value 2 is above 1. The number 1 does not pass
    // for true.
    const Case cases[] = {
        {[](nlohmann::json& v) { v.erase("capacity"); }, "settings.json: fluid/capacity: missing"},
        {[](nlohmann::json& v) { v["capacity"] = 0; }, "settings.json: fluid/capacity: expected an integer in 1..65535"},
        {[](nlohmann::json& v) { v["capacity"] = 70000; }, "settings.json: fluid/capacity: expected an integer in 1..65535"},
        {[](nlohmann::json& v) { v["capacity"] = 10.5; }, "settings.json: fluid/capacity: expected an integer in 1..65535"},
        {[](nlohmann::json& v) { v["simulationPars"]["h"] = 0; }, "settings.json: fluid/simulationPars/h: expected a number above 0"},
        {[](nlohmann::json& v) { v["simulationPars"]["k"] = "stiff"; }, "settings.json: fluid/simulationPars/k: expected a number"},
        {[](nlohmann::json& v) { v["simulationPars"]["velocityLimit"] = -1; },
         "settings.json: fluid/simulationPars/velocityLimit: expected a number of 0 or more"},
        {[](nlohmann::json& v) { v["simulationPars"].erase("knear"); }, "settings.json: fluid/simulationPars/knear: missing"},
        {[](nlohmann::json& v) { v["simulationPars"]["viscosityA"] = 1; },
         "settings.json: fluid/simulationPars/viscosityA: unknown field"},
        {[](nlohmann::json& v) { v["simulationPars"]["gravity"] = {0, -12, 0}; },
         "settings.json: fluid/simulationPars/gravity: expected [x, y]"},
        {[](nlohmann::json& v) { v["knownColors"] = {{1, 0, 0}}; }, "settings.json: fluid/knownColors[0]: expected [r, g, b, a]"},
        {[](nlohmann::json& v) { v["knownColors"] = {{1, 0, 2, 1}}; }, "settings.json: fluid/knownColors[0][2]: expected a value in 0..1"},
        {[](nlohmann::json& v) { v["ChipmunkCollisions"] = 1; }, "settings.json: fluid/ChipmunkCollisions: expected true or false"},
        {[](nlohmann::json& v) { v.erase("groundTexturePadding"); }, "settings.json: fluid/groundTexturePadding: missing"},
        {[](nlohmann::json& v) { v["solverThreads"] = 9; },
         "settings.json: fluid/solverThreads: expected an integer in 0..8 (0: automatic)"},
        {[](nlohmann::json& v) { v["solverThreads"] = -1; },
         "settings.json: fluid/solverThreads: expected an integer in 0..8 (0: automatic)"},
        {[](nlohmann::json& v) { v["solverThreads"] = 2.5; },
         "settings.json: fluid/solverThreads: expected an integer in 0..8 (0: automatic)"},
        {[](nlohmann::json& v) { v["fluidStepp"] = 0.15; }, "settings.json: fluid/fluidStepp: unknown field"},
        {[](nlohmann::json& v) { v = nlohmann::json::array(); }, "settings.json: fluid: expected an object"},
    };
    for (const Case& c : cases) {
        nlohmann::json v = Valid();
        c.edit(v);
        FluidSettings s;
        std::string error;
        EXPECT_FALSE(FluidSettings::FromJson(&v, "settings.json", s, &error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
    FluidSettings s;
    std::string error;
    // A null pointer stands for a settings file without a fluid section. The file name in the
    // message is whatever the caller passed in.
    EXPECT_FALSE(FluidSettings::FromJson(nullptr, "assets/settings.json", s, &error));
    EXPECT_EQ(error, "assets/settings.json: fluid: missing");
}

// The length is the smaller of n(n+1)/2 and 201n/2 rounded up; the half is there because a pair
// belongs to two particles. The two meet at 200, where both give 20100. At 201 the second takes
// over: 201 * 201 / 2 = 20200.5, so 20201. The largest capacity the settings accept, 65535, gives
// 6586267.5 and so 6586268.
TEST(FluidSettingsTest, PairArrayNeverExceedsWhatASearchCanStore) {
    struct Case {
        int capacity;
        int length;
    };
    // Below 200 particles every distinct pair fits; above, no particle is in more than 201 pairs.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {199, 19900}, {200, 20100}, {201, 20201}, {5000, 502500}, {65535, 6586268}};
    for (const Case& c : cases) EXPECT_EQ(Fluid::PairArrayLength(c.capacity), c.length) << c.capacity;
}

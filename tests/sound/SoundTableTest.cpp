/*
 * Checks that the shipped sound table gives each event a sound that can really be made, and that
 * bad tables are refused with a message naming the file and the field. Most bad tables come from
 * Changed(), which spoils one value of a valid table, so the reported error can have just one
 * cause. The messages are matched as text, so rewording them in the parser means changing these
 * tests too.
 */
#include <gtest/gtest.h>
#include <string>
#include <nlohmann/json.hpp>
#include "platform/runtime/Log.h"
#include "sound/SoundRecipes.h"
#include "sound/SoundTable.h"

namespace {
// A valid table (every event plays "pop") with one value set at a JSON pointer.
std::string Changed(const std::string& pointer, const nlohmann::json& value) {
    nlohmann::json doc = nlohmann::json::parse(R"({"maxVoices": 16, "events": {}})");
    // The inner braces make a JSON object, {"sound": "pop"}. Names come from the shared list, so a
    // new event is included by itself.
    for (auto name : kSoundEventNames) doc["events"][std::string(name)] = {{"sound", "pop"}};
    // A pointer to a missing key creates it, so "/volume" adds an unknown field, while "/events"
    // replaces the whole object.
    doc[nlohmann::json::json_pointer(pointer)] = value;
    return doc.dump();
}

// Keeps the log quiet during a test and turns it back on for other suites.
class SoundTableTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
};
} // namespace

TEST_F(SoundTableTest, ShippedTableNamesASoundForEveryEvent) {
    std::string error;
    auto table = SoundTable::Load(SoundTable::DefaultPath(), SoundRecipes::Has, &error);
    ASSERT_TRUE(table) << error;
    for (size_t i = 0; i < kSoundEventNames.size(); ++i) {
        EXPECT_TRUE(SoundRecipes::Has(table->entries[i].sound)) << kSoundEventNames[i];
        // Entries follow the order of kSoundEventNames, so one index serves both. Has() only knows
        // the name; Make() must also build the sound.
        EXPECT_TRUE(SoundRecipes::Make(table->entries[i].sound, 48000)) << kSoundEventNames[i];
    }
    EXPECT_TRUE((*table)[SoundEvent::Pour].loop);
}

TEST_F(SoundTableTest, ErrorsNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string where;  // expected in the message after the file name
    };
    const Case cases[] = {
        {"{\"events\": ", "parse error at line 1"},
        {"[]", "expected an object"},
        {R"({"maxVoices": 16})", "field \"events\": missing"},
        {Changed("/events", 3), "field \"events\": expected an object"},
        {Changed("/maxVoices", 0), "field \"maxVoices\""},
        {Changed("/volume", 1), "field \"volume\": not a field"},
        {Changed("/events/flies", {{"sound", "pop"}}), "events.flies: no such event"},
        {Changed("/events/coin", 1), "events.coin: expected an object"},
        {Changed("/events/coin/sound", "chme"), "events.coin, field \"sound\": no sound named \"chme\""},
        {Changed("/events/coin/sound", nullptr), "events.coin, field \"sound\""},
        {Changed("/events/key/volume", "loud"), "events.key, field \"volume\": expected a number"},
        {Changed("/events/key/volume", 1.5), "events.key, field \"volume\": expected a number in 0..1"},
        {Changed("/events/wind/cooldown", -1), "events.wind, field \"cooldown\""},
        {Changed("/events/pour/loop", 1), "events.pour, field \"loop\": expected true or false"},
        {Changed("/events/fly_burst/maxInstances", 0), "events.fly_burst, field \"maxInstances\""},
        {Changed("/events/fly_burst/pitchVariation", 13), "events.fly_burst, field \"pitchVariation\""},
        {Changed("/events/coin_land/pitchSteps", 1), "events.coin_land, field \"pitchSteps\": not a field"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundTable::Parse("assets/sounds.json", c.text, SoundRecipes::Has, &error)) << c.where;
        // rfind with position 0 can match only at the start, so this means "begins with the file
        // name".
        EXPECT_EQ(error.rfind("assets/sounds.json", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

TEST_F(SoundTableTest, MissingEventIsAnError) {
    // Setting maxVoices to the 16 it already has simply yields the unspoiled valid table.
    nlohmann::json doc = nlohmann::json::parse(Changed("/maxVoices", 16));
    doc["events"].erase("level_failed");
    std::string error;
    EXPECT_FALSE(SoundTable::Parse("t.json", doc.dump(), SoundRecipes::Has, &error));
    EXPECT_EQ(error, "t.json, events.level_failed: missing");
}

TEST_F(SoundTableTest, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(SoundTable::Load("/nonexistent/sounds.json", SoundRecipes::Has, &error));
    // The part after the path is the system's own text for a file that does not exist.
    EXPECT_EQ(error, "/nonexistent/sounds.json: No such file or directory");
}

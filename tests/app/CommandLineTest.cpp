/*
 * Checks CommandLine::Parse on argument lists alone, without starting the game. Both tests go
 * through ParseError, which returns the error text and, on request, the parsed options.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/CommandLine.h"

namespace {

// The list is taken by value, so adding the program name leaves the caller's copy alone. The
// pointers are gathered after that insertion, since it can move the strings.
std::string ParseError(std::vector<std::string> args, CommandLine* out = nullptr) {
    args.insert(args.begin(), "pourline");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string error;
    CommandLine cl = CommandLine::Parse((int)argv.size(), argv.data(), error);
    if (out) *out = cl;
    return error;
}

TEST(CommandLineTest, OptionsAreTakenOrRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // how the message starts; empty: accepted
    };
    const Case cases[] = {
        {{"--headless", "--frames", "10", "--assets", "levels-wip", "--data-dir", "d", "--screenshot", "s.png"}, ""},
        {{"--screenshot", ""}, "--screenshot needs a value, not an empty one"},
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {{"--assets", ""}, "--assets needs a value, not an empty one"},
        {{"--assets"}, "--assets needs a value"},
        {{"--skin", "1001"}, "--skin expects a skin number"},
        {{"--frames", "-1"}, "--frames expects a whole number"},
        {{"--window"}, "unknown option \"--window\""},
        {{"--script", "a.json"}, "--script needs --edit"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error = ParseError(c.args, &cl);
        // The expected text needs only to start the message. Accepted rows are compared in full,
        // because an empty prefix would match any error.
        if (*c.error) EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        else EXPECT_EQ(error, "");
        // A new accepted row has to use these same two values.
        if (!*c.error) {
            EXPECT_EQ(cl.assetsDir, "levels-wip");
            EXPECT_EQ(cl.screenshot, "s.png");
        }
    }
}

TEST(CommandLineTest, EditTakesAnOptionalLevelName) {
    CommandLine cl;
    // An option right after --edit is not taken as the level name, so the default level stays.
    ASSERT_EQ(ParseError({"--edit", "--assets", "w"}, &cl), "");
    EXPECT_TRUE(cl.edit);
    EXPECT_EQ(cl.editLevel, "popart_n_001");
    ASSERT_EQ(ParseError({"--edit", "popart_n_040", "--script", "s.json"}, &cl), "");
    EXPECT_EQ(cl.editLevel, "popart_n_040");
    EXPECT_EQ(cl.script, "s.json");
}

} // namespace

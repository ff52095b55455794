/*
 * Checks loading settings from a JSON file and looking values up by a slash-separated path. Load
 * and Find are static and share one set of loaded values, so a failed load has to name the file
 * and the reason while leaving the earlier values in place.
 */
#include <gtest/gtest.h>
#include <fstream>
#include "platform/system/Settings.h"

namespace {
std::string Write(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller gets the path.
    std::ofstream(path) << text;
    return path;
}
} // namespace

TEST(Settings, MissingOrMalformedFilesAreErrorsNamingTheFile) {
    struct Case {
        std::string path;
        const char* mustContain;
    };
    const Case cases[] = {
        {::testing::TempDir() + "no_such_settings.json", "no_such_settings.json: No such file"},
        {Write("broken_settings.json", "{\"fluid\": {\"capacity\": 5000,}}"), "broken_settings.json: parse error at line 1"},
        {Write("array_settings.json", "[1, 2]"), "array_settings.json: the top level must be an object"},
        {Write("huge_settings.json", "{\"fluid\": {\"capacity\": 7e7777}}"), "huge_settings.json: number overflow"},
        {"/dev/zero", "/dev/zero: is a device"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Settings::Load(c.path, &error));
        EXPECT_NE(error.find(c.mustContain), std::string::npos) << error;
    }
}

TEST(Settings, ValuesAreFoundByPathAndABadLoadKeepsThePreviousValues) {
    std::string error;
    ASSERT_TRUE(Settings::Load(Write("good_settings.json", R"({"fluid": {"capacity": 5000, "pars": {"h": 8}}})"), &error)) << error;
    ASSERT_NE(Settings::Find("fluid/pars/h"), nullptr);
    EXPECT_EQ(*Settings::Find("fluid/pars/h"), 8);
    EXPECT_EQ(Settings::Find("fluid/nothing"), nullptr);
    // capacity holds a number, so a path that goes on below it ends in a null result, just as an
    // unknown name does.
    EXPECT_EQ(Settings::Find("fluid/capacity/deeper"), nullptr);
    EXPECT_FALSE(Settings::Load(Write("bad_again.json", "{"), &error));
    EXPECT_EQ(*Settings::Find("fluid/capacity"), 5000);
}

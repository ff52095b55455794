/*
 * Runs the progress tool in-process and checks its exit code, its output and the files it leaves
 * on disk. Tests go through RunTool, which feeds the input as standard input and returns the
 * captured streams with the exit code. "write" turns JSON from standard input into a progress file
 * and "dump" turns such a file back into JSON, so several tests chain the two. Paths lie in the
 * temporary folder and carry the process id, which keeps test processes running at once apart.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"
#include "progression/ProgressTool.h"

namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

// The arguments are taken by value because argv needs writable char pointers, and the strings must
// stay alive during the call. No program name is put in front: the subcommand is argv[0].
ToolRun RunTool(std::vector<std::string> args, const std::string& input = "") {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::istringstream in(input);
    // The tool reads std::cin, so its buffer is swapped for the test's text. The old buffer goes
    // back before `in` is destroyed, otherwise std::cin would point at a dead buffer.
    std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = RunProgressTool((int)argv.size(), argv.data());
    ToolRun r{code, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
    std::cin.rdbuf(oldIn);
    return r;
}

TEST(ProgressTool, WriteThenDumpGivesTheSameMaps) {
    std::string path = (std::filesystem::temp_directory_path() / ("pourline-tool-" + std::to_string(::getpid()) + ".gd")).string();
    // Covers a negative number, an empty map, an empty string and a key outside ASCII. The
    // comparison below is between parsed documents, so key order and spacing in the dump do not
    // matter.
    nlohmann::json doc = {{"IntValues", {{"Coins", 12}, {"last_completed_level_index", -1}}},
                          {"FloatValues", nlohmann::json::object()},
                          {"StringValues", {{"current_skin", "daily_skin_0"}, {"é", ""}}}};
    ToolRun w = RunTool({"write", path}, doc.dump());
    ASSERT_EQ(w.code, 0) << w.err;
    ToolRun d = RunTool({"dump", path});
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(nlohmann::json::parse(d.out), doc);

    // A value of the wrong type must fail with a message that names both the map and the key.
    ToolRun bad = RunTool({"write", path}, R"({"IntValues": {"Coins": "many"}})");
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("IntValues[\"Coins\"] must be a 32-bit integer"), std::string::npos) << bad.err;
    std::filesystem::remove(path);
}

TEST(ProgressTool, DamagedFileGivesTheReasonAndFails) {
    std::string path = (std::filesystem::temp_directory_path() / ("pourline-tool-bad-" + std::to_string(::getpid()) + ".gd")).string();
    std::string bytes = ProgressFile::Encode({});
    // Even empty maps have to encode to more than 40 bytes for this to be a cut-off file, as
    // substr returns the whole string when it is shorter.
    ASSERT_TRUE(Files::WriteAll(path, bytes.substr(0, 40)));
    ToolRun d = RunTool({"dump", path});
    EXPECT_NE(d.code, 0);
    EXPECT_NE(d.err.find(path), std::string::npos) << d.err;
    EXPECT_NE(d.err.find("byte "), std::string::npos) << d.err;
    // Nothing may reach standard output on failure, so that a caller piping the dump never takes
    // half a document for a result.
    EXPECT_TRUE(d.out.empty());
    std::filesystem::remove(path);
}

TEST(ProgressTool, InfinitiesAndNaNDumpInAFormWriteTakesBackByteForByte) {
    std::string first = (std::filesystem::temp_directory_path() / ("pourline-tool-nan-" + std::to_string(::getpid()) + ".gd")).string();
    std::string second = first + ".again";
    // JSON has no literals for infinities or NaN, so they travel as strings, with the bit pattern
    // in brackets where a NaN is not the plain one. "max" is the largest finite float, and "tenth"
    // has no exact binary form, so the dump must print enough digits to get the same float back.
    ToolRun w = RunTool({"write", first}, R"j({"FloatValues": {"up": "Infinity", "down": "-Infinity", "net": "NaN",
                                                              "odd": "NaN(0x7fc00001)", "signalling": "NaN(0x7f800001)", "max": 3.4028234663852886e38, "tenth": 0.1}})j");
    ASSERT_EQ(w.code, 0) << w.err;
    ToolRun d = RunTool({"dump", first});
    ASSERT_EQ(d.code, 0) << d.err;
    nlohmann::json floats = nlohmann::json::parse(d.out)["FloatValues"];
    EXPECT_EQ(floats["up"], "Infinity");
    EXPECT_EQ(floats["down"], "-Infinity");
    EXPECT_EQ(floats["net"], "NaN");
    EXPECT_EQ(floats["odd"], "NaN(0x7fc00001)");
    EXPECT_EQ(floats["signalling"], "NaN(0x7f800001)") << "a signalling NaN keeps its bits through the reader";
    ASSERT_EQ(RunTool({"write", second}, d.out).code, 0);
    std::string a, b;
    ASSERT_TRUE(Files::ReadAll(first, a));
    ASSERT_TRUE(Files::ReadAll(second, b));
    // Comparing the encoded bytes also covers the NaN bits, which a comparison of floats could not
    // do because NaN is unequal to itself.
    EXPECT_EQ(a, b);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST(ProgressTool, RefusalsNameTheKeyTheFileOrThePlaceInTheText) {
    std::string dir = (std::filesystem::temp_directory_path() / ("pourline-tool-refuse-" + std::to_string(::getpid()))).string();
    // Creates the test's folder as well as a folder standing where a progress file would be.
    std::filesystem::create_directories(dir + "/game.gd");
    std::string big = dir + "/big.gd";
    ASSERT_TRUE(Files::WriteAll(big, ""));
    // Sets the length to 104857600 bytes without writing any content.
    std::filesystem::resize_file(big, 100u << 20);
    // What the game's reader refuses, the writer refuses too: the file would otherwise be progress lost.
    nlohmann::json manyKeys = {{"IntValues", nlohmann::json::object()}};
    // Breaks the reader's rules through the number of entries, with no single value being out of
    // range.
    for (int i = 0; i < 300000; ++i) manyKeys["IntValues"][std::to_string(i)] = i;
    // 20 << 20 is 20971520 characters, above the limit of 16777216.
    const std::string longString = nlohmann::json{{"StringValues", {{"s", std::string(20u << 20, 'x')}}}}.dump();
    const std::string manyKeysText = manyKeys.dump();
    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char* mustContain;
    };
    Case cases[] = {
        {{"write", dir + "/out.gd"}, longString, "more than the 16777216 the game reads"},
        {{"write", dir + "/out.gd"}, manyKeysText, "the game would refuse to read it: byte "},
        {{"write", dir + "/out.gd"}, R"({"FloatValues": {"f": 1e300}})", "FloatValues[\"f\"] must be a number that fits a 32-bit float"},
        {{"write", dir + "/out.gd"}, R"j({"FloatValues": {"f": "NaN(0x3f800000)"}})j", "FloatValues[\"f\"]"},
        {{"write", dir + "/out.gd"}, "{\n  \"IntValues\": {\"a\": 1,}\n}", "line 2, column"},
        {{"dump", dir + "/game.gd"}, "", "is a folder"},
        {{"dump", big}, "", "is 104857600 bytes, more than the 16777216"},
    };
    for (const Case& c : cases) {
        ToolRun r = RunTool(c.args, c.input);
        EXPECT_EQ(r.code, 1) << c.mustContain;
        EXPECT_NE(r.err.find(c.mustContain), std::string::npos) << r.err;
    }
    // Five of the cases try to write this path, and a refused write must not leave even a partial
    // file there.
    EXPECT_FALSE(Files::Exists(dir + "/out.gd"));
    std::filesystem::remove_all(dir);
}

} // namespace

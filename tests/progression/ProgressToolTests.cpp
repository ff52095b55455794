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

ToolRun RunTool(std::vector<std::string> args, const std::string& input = "") {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::istringstream in(input);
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
    nlohmann::json doc = {{"IntValues", {{"Coins", 12}, {"last_completed_level_index", -1}}},
                          {"FloatValues", nlohmann::json::object()},
                          {"StringValues", {{"current_skin", "daily_skin_0"}, {"é", ""}}}};
    ToolRun w = RunTool({"write", path}, doc.dump());
    ASSERT_EQ(w.code, 0) << w.err;
    ToolRun d = RunTool({"dump", path});
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(nlohmann::json::parse(d.out), doc);

    ToolRun bad = RunTool({"write", path}, R"({"IntValues": {"Coins": "many"}})");
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("IntValues[\"Coins\"] must be a 32-bit integer"), std::string::npos) << bad.err;
    std::filesystem::remove(path);
}

TEST(ProgressTool, DamagedFileGivesTheReasonAndFails) {
    std::string path = (std::filesystem::temp_directory_path() / ("pourline-tool-bad-" + std::to_string(::getpid()) + ".gd")).string();
    std::string bytes = ProgressFile::Encode({});
    ASSERT_TRUE(Files::WriteAll(path, bytes.substr(0, 40)));
    ToolRun d = RunTool({"dump", path});
    EXPECT_NE(d.code, 0);
    EXPECT_NE(d.err.find(path), std::string::npos) << d.err;
    EXPECT_NE(d.err.find("byte "), std::string::npos) << d.err;
    EXPECT_TRUE(d.out.empty());
    std::filesystem::remove(path);
}

} // namespace

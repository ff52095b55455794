/*
 * Checks two limits on what may be opened: Files::ReadAll accepts regular files up to a byte cap,
 * and Assets::Inside accepts names that stay within the assets folder. The first is tried on real
 * files in a temporary folder made afresh for its test, the second on a table of names.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        _dir = fs::temp_directory_path() / ("pourline-files-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

TEST_F(FilesTest, OnlyRegularFilesWithinTheCapAreRead) {
    const std::string fifo = (_dir / "level.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string big = (_dir / "big.json").string();
    ASSERT_TRUE(Files::WriteAll(big, std::string(2000, 'x')));
    struct Case {
        std::string path;
        size_t cap;
        const char* mustSay;
    };
    // The cap is inclusive: the 2000-byte file is refused at 1999 and read in full at 2000 further
    // down.
    const Case cases[] = {
        {fifo, 1 << 20, "pipe"},                   // would block at open for want of a writer
        {"/dev/zero", 1 << 20, "device"},          // would never end
        {_dir.string(), 1 << 20, "folder"},
        {(_dir / "missing").string(), 1 << 20, "No such file"},
        {big, 1999, "2000 bytes, more than the 1999"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        // Starts with text in out, so the check for emptiness proves that a failed read clears it.
        std::string out = "stale", error;
        EXPECT_FALSE(Files::ReadAll(c.path, out, &error, c.cap)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.mustSay), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
    }
    std::string out, error;
    EXPECT_TRUE(Files::ReadAll(big, out, &error, 2000)) << error;
    EXPECT_EQ(out.size(), 2000u);
    EXPECT_TRUE(Files::NotARegularFile(big).empty());
    // With true as the second argument, a path that does not exist raises no objection.
    EXPECT_TRUE(Files::NotARegularFile((_dir / "missing").string(), true).empty());
}

TEST(AssetsInside, NamesAFileGivesMustStayInTheAssetsFolder) {
    struct Case {
        const char* name;
        bool inside;
    };
    const Case cases[] = {
        {"ui/star", true},
        {"screens/fly.anim.json", true},
        {"popart_n_001", true},
        {"art/../ui/star", false},  // harmless here, but a ".." step is never needed
        {"../../../../dev/zero", false},
        {"screens/../../outside/evil", false},
        {"/dev/zero", false},
        {"", false},
        {"ui\\..\\..\\x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Assets::Inside(c.name), c.inside) << c.name;
    // The explicit length keeps the null and what follows it: 7 + 1 + 5 = 13 characters. Without
    // it the string would end at "ui/star", a name that is accepted.
    EXPECT_EQ(Assets::Inside(std::string("ui/star\0/../x", 13)), false);
}

} // namespace

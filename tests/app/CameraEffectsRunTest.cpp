/*
 * Runs the game binary headless on one level three times, with both camera effects off, with bloom
 * alone and with the retro camera alone, and compares the screenshots. Shot writes the settings as
 * a progress file, starts the game on that data folder and loads the picture it leaves; the test
 * then looks at corner pixels and average brightness.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "platform/render/Texture2D.h"
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"

namespace fs = std::filesystem;

// A designer's way to see the camera effects: the stored settings in a data folder, then a headless
// level screenshot, as in docs/settings.md. The game must apply them at start, before the frame is drawn.
namespace {
class CameraEffectsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-effects-run-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    /// The screenshot of popart_n_007 after 30 frames with these stored settings.
    Texture2D Shot(const std::string& name, bool bloom, bool retroTv) {
        // Each run has its own data folder, so no progress or picture carries over from another
        // run.
        const fs::path data = _dir / name;
        fs::create_directories(data);
        ProgressMaps maps;
        // Both keys are written even when off, so the comparison does not lean on the game's
        // defaults.
        maps.IntValues = {{"EnableBloom", bloom ? 1 : 0}, {"EnableRetroCamera", retroTv ? 1 : 0}};
        // EXPECT and not ASSERT throughout: a failed ASSERT returns without a value, which a
        // method returning a Texture2D cannot do.
        EXPECT_TRUE(Files::WriteAll((data / "game.gd").string(), ProgressFile::Encode(maps)));
        const std::string png = (data / "shot.png").string();
        const std::string command = std::string(POURLINE_BINARY) + " --headless --level popart_n_007 --frames 30 --data-dir '" +
                                    data.string() + "' --screenshot '" + png + "' > /dev/null 2>&1";
        // The result is a wait status, not the exit code itself, so it is unpacked before the
        // comparison with 0.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::string bytes;
        EXPECT_TRUE(Files::ReadAll(png, bytes));
        Texture2D shot(1, 1);
        EXPECT_TRUE(shot.LoadImage(std::vector<uint8_t>(bytes.begin(), bytes.end())));
        return shot;
    }
    static int Channels(const Texture2D& t) { return (int)(t.data().size() / ((size_t)t.width() * t.height())); }
    // Rows are stored one after another: at width 540 with 4 channels, the pixel (0, 1) starts at
    // byte 540 * 4 = 2160.
    static int Red(const Texture2D& t, int x, int y) { return t.data()[((size_t)y * t.width() + x) * Channels(t)]; }
    // Averages every byte, alpha included if there is one: with 4 channels, 8 more in each colour
    // raises the mean by only 6.
    static double Mean(const Texture2D& t) {
        double sum = 0;
        for (uint8_t b : t.data()) sum += b;
        return sum / (double)t.data().size();
    }

    fs::path _dir;
};
} // namespace

TEST_F(CameraEffectsRunTest, StoredSettingsShowInAHeadlessScreenshot) {
    const Texture2D off = Shot("off", false, false);
    const Texture2D bloom = Shot("bloom", true, false);
    const Texture2D retro = Shot("retro", false, true);
    ASSERT_EQ(off.width(), 540);
    ASSERT_EQ(bloom.width(), 540);
    ASSERT_EQ(retro.width(), 540);
    const int w = off.width(), h = off.height();
    // The corners are the level's paper, outside the interface's bars.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        // The plain picture is the control: its corners are light, so black ones in the retro
        // picture come from the effect.
        EXPECT_GT(Red(off, x, y), 200) << x << ", " << y;
        EXPECT_EQ(Red(retro, x, y), 0) << "the bowed picture leaves the corners black: " << x << ", " << y;
    }
    EXPECT_LT(Mean(retro), Mean(off) - 5) << "scan lines and vignette darken the frame";
    EXPECT_GT(Mean(bloom), Mean(off) + 2) << "the paper's glow brightens the frame";
}

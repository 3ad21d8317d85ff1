#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include "WindowFixture.h"
#include "support/TempDir.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

// Runs the real program; its exit status.
int RunGame(const std::string& args) {
    const std::string cmd = std::string(SD_BINARY_DIR) + "/app/station-dash " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window test fixture only to skip where there is no display: the program opens its own window.
class ProgramScreenshotTest : public desktoptest::WindowTest {};

// With --fixed-step every frame advances 1/30 s as headless frames do, so a window run repeats exactly,
// paced or not; and a landscape window shows the game in a centred portrait frame between dark bars.
TEST_F(ProgramScreenshotTest, FixedStepWindowRunsRepeatToTheByte) {
    const std::string common = "--fixed-step --seed 5 --window 1280x720 --scene MainScene --frames 200";
    std::array<std::filesystem::path, 2> shots{dir_ / "a.png", dir_ / "b.png"};
    for (size_t i = 0; i < shots.size(); ++i) {
        TempDir data;
        // The second run without the frame cap: pacing must not change what a fixed step shows.
        ASSERT_EQ(RunGame(common + " --data-dir " + data.path().string() + " --screenshot " + shots[i].string() +
                          (i == 1 ? " --unpaced" : "")),
                  0);
    }
    const std::string a = Bytes(shots[0]), b = Bytes(shots[1]);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "two runs of the same fixed-step script give different pictures";

    desktop::RgbaImage img;
    ASSERT_TRUE(desktop::Png::Read(shots[0], img));
    ASSERT_GT(img.width * 16, img.height * 9) << img.width << "x" << img.height;
    const desktop::GameArea area = desktop::PortraitGameArea(img.width, img.height);
    const Rgb bar{desktop::GlRenderer::kBarColor.r, desktop::GlRenderer::kBarColor.g, desktop::GlRenderer::kBarColor.b};
    const float h = static_cast<float>(img.height);
    const float left = static_cast<float>(area.x), right = static_cast<float>(area.x + area.width);
    for (float y : {h * 0.1f, h * 0.5f, h * 0.9f}) {
        EXPECT_LT(ColorAt(img, 4, y).DistanceTo(bar), 0.01f) << "left bar at " << y;
        EXPECT_LT(ColorAt(img, left - 4, y).DistanceTo(bar), 0.01f) << "left bar's inner edge at " << y;
        EXPECT_LT(ColorAt(img, right + 4, y).DistanceTo(bar), 0.01f) << "right bar's inner edge at " << y;
        EXPECT_LT(ColorAt(img, static_cast<float>(img.width) - 4, y).DistanceTo(bar), 0.01f) << "right bar at " << y;
        // The game inside: the sky, the track and the train low in the frame, none of it the bars' colour.
        EXPECT_GT(ColorAt(img, static_cast<float>(img.width) / 2, y).DistanceTo(bar), 0.05f) << "the game's centre at " << y;
        // At its edges the game may show dark ballast, but never the bars' own colour.
        EXPECT_GT(ColorAt(img, left + 4, y).DistanceTo(bar), 0.05f) << "the frame's left edge at " << y;
        EXPECT_GT(ColorAt(img, right - 4, y).DistanceTo(bar), 0.05f) << "the frame's right edge at " << y;
    }
}

}  // namespace

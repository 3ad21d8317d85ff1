/*
 * Runs the built program headless with verbose logging and picks the draw figures out of its
 * output with a regular expression.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "support/TempDir.h"

namespace {

// A bot run with --verbose says what its frames would cost to draw, once a second rather than every frame.
TEST(Program, VerboseHeadlessRunLogsDrawFiguresOnceASecond) {
    TempDir data;
    // Standard error is merged into the pipe, so log lines are found on whichever stream they were
    // written.
    const std::string cmd = std::string(SD_BINARY_DIR) +
                            "/app/station-dash --scene MainScene --headless --verbose --frames 95 --data-dir " + data.path().string() +
                            " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << out;

    // The groups capture the frame, all draws, instanced draws and triangles; the shadow count is
    // matched but not captured.
    const std::regex line(R"(Frame (\d+) \(headless\): (\d+) draws \(\d+ shadow, (\d+) instanced\), (\d+) triangles)");
    std::vector<int> frames;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
        frames.push_back(std::stoi((*it)[1]));
        EXPECT_GT(std::stoi((*it)[2]), 0);
        EXPECT_GT(std::stoi((*it)[3]), 0) << "the scenery is drawn instanced";
        EXPECT_GT(std::stoi((*it)[4]), 0);
    }
    // In 95 frames the multiples of 30 are 30, 60 and 90; logging every frame would add more
    // entries.
    EXPECT_EQ(frames, (std::vector<int>{30, 60, 90})) << out;
}

}  // namespace

/*
 * Plays the built program in a child process with a timed script of taps and checks the "access"
 * part of its JSON report. The first launch changes settings on the title, and a second launch on
 * the same data folder shows that they were saved and reach the input ranges and the pause button.
 * The language is also read from the recording files, which tell what a run began with. The last
 * test gives the untouched values to compare with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The real program, headless, on an English system; its report as JSON.
engine::Json Play(const TempDir& data, const std::string& options, const std::string& script) {
    const auto file = data.path() / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(file) << script;
    const std::string cmd = std::string(SD_BINARY_DIR) + "/app/station-dash --headless --seed 5 --lang en " +
                            options + " --data-dir " + data.path().string() + " --script " + file.string() +
                            " --report 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return engine::Json::object();
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    // The report is taken from the last line that begins with a brace, which skips whatever was
    // printed before it. Without such a line the whole output is tried.
    const auto start = out.rfind("\n{");
    auto j = engine::Json::parse(start == std::string::npos ? out : out.substr(start), nullptr, false);
    // Output that is not JSON becomes an empty object, so a test fails on a missing key with a
    // message instead of an exception.
    return j.is_discarded() ? engine::Json::object() : j;
}

// The language written into the newest recording.
std::string RecordedLanguage(const TempDir& data) {
    std::vector<fs::path> runs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data.path() / "replays", ec))
        if (e.path().extension() == ".json") runs.push_back(e.path());
    if (runs.empty()) return "<none>";
    // The last path in sorted order is taken as the newest, so the file names have to sort by
    // time.
    std::sort(runs.begin(), runs.end());
    std::ifstream in(runs.back());
    auto j = engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    return j.is_object() && j.contains("lang") ? j["lang"].get<std::string>() : "<none>";
}

engine::Json Pair(float x, float y) { return engine::Json::array({x, y}); }

// A bot sets the comfort settings by the rows' names on the title, and finds them in force in the next run.
TEST(AccessProgram, SettingsChosenOnTheTitleAreInForceInTheNextRun) {
    TempDir data;
    // The 90 frames last 3 s, which leaves time after the last tap at 1.8 s. Two taps on the
    // sensitivity row lead from normal to low, and one on the language row from system to
    // japanese.
    auto title = Play(data, "--frames 90",
                     "0.3 tap-on SettingsButton\n"
                     "0.6 tap-on AccessibilityButton\n"
                     "0.9 tap-on SwipeSensitivityRow\n"
                     "1.2 tap-on SwipeSensitivityRow\n"
                     "1.5 tap-on LeftHandedRow\n"
                     "1.8 tap-on LanguageRow\n");
    ASSERT_TRUE(title.contains("access")) << title.dump();
    const auto& a = title["access"];
    EXPECT_EQ(a["swipeSensitivity"], "low");
    EXPECT_EQ(a["thresholdFactor"], 1.5);
    EXPECT_EQ(a["leftHanded"], true);
    EXPECT_EQ(a["reduceMotion"], false);
    EXPECT_EQ(a["language"], "japanese");
    EXPECT_EQ(a["effectiveLanguage"], "ja");
    // Input ranges and the pause button belong to a run, so both are null on the title.
    EXPECT_TRUE(a["input"].is_null());
    EXPECT_TRUE(a["pauseButtonSide"].is_null());
    EXPECT_EQ(title["panel"], "access") << "the page opens again in the new language";
    EXPECT_EQ(RecordedLanguage(data), "en") << "the run began in English";

    auto run = Play(data, "--scene MainScene --frames 150", "");
    ASSERT_EQ(run["scene"], "MainScene") << run.dump();
    const auto& r = run["access"];
    EXPECT_EQ(r["effectiveLanguage"], "ja");
    EXPECT_EQ(r["pauseButtonSide"], "right");
    ASSERT_TRUE(r["input"].is_object()) << run.dump();
    EXPECT_EQ(r["input"]["factor"], 1.5);
    // The factor 1.5 widens the default ranges: 30 becomes 45, 50 becomes 75 and 80 becomes 120.
    EXPECT_EQ(r["input"]["flickMinRange"], Pair(45, 45));
    EXPECT_EQ(r["input"]["swipeMinRange1st"], Pair(75, 75));
    EXPECT_EQ(r["input"]["swipeMinRange2nd"], Pair(120, 75));
    EXPECT_EQ(RecordedLanguage(data), "ja") << "the language the run was shown in";
}

// Nothing chosen: the run plays exactly as it always has.
TEST(AccessProgram, DefaultsLeaveTheRunAsItWas) {
    TempDir data;
    auto run = Play(data, "--scene MainScene --frames 150", "");
    const auto& r = run["access"];
    EXPECT_EQ(r["swipeSensitivity"], "normal");
    EXPECT_EQ(r["language"], "system");
    EXPECT_EQ(r["effectiveLanguage"], "en");
    EXPECT_EQ(r["pauseButtonSide"], "left");
    EXPECT_EQ(r["input"]["flickMinRange"], Pair(30, 30));
    EXPECT_EQ(r["input"]["swipeMinRange1st"], Pair(50, 50));
    EXPECT_EQ(r["input"]["swipeMinRange2nd"], Pair(80, 50));
}

}  // namespace

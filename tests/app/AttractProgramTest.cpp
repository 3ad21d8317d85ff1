#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

std::string Output(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    return out;
}

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

// The real program on the title with nothing touched for `frames` frames; its report.
engine::Json Idle(const TempDir& data, int frames, const std::string& extra = "") {
    auto j = engine::Json::parse(Output(kProgram + " --headless --fixed-step --seed 7 --frames " +
                                        std::to_string(frames) + " --data-dir " + data.path().string() + " " +
                                        extra + " --report 2>/dev/null"),
                                 nullptr, false);
    return j.is_discarded() ? engine::Json::object() : j;
}

std::string Dump(const TempDir& data) {
    return Output(kProgram + " --dump-save --data-dir " + data.path().string() + " 2>/dev/null");
}

// A saved game with coins from the daily reward, made by a first launch.
void FirstLaunch(const TempDir& data) {
    const auto script = data.path() / "script.txt";
    std::ofstream(script) << "0.5 tap-on dailyRewardBtn\n";
    Output(kProgram + " --headless --seed 5 --frames 45 --data-dir " + data.path().string() + " --script " +
           script.string() + " 2>/dev/null");
}

// Left alone on the title, the program plays a demo run, which ends and brings the title back; the saved
// progress reads the same afterwards, and so it does when the program quits in the middle of a demo.
TEST(AttractProgram, AnIdleTitlePlaysADemoThatSavesNothing) {
    struct Case {
        const char* name;
        int frames;
        bool activeAtExit;
    };
    for (const Case& c : {Case{"quit in the middle of the demo", 30 * 35, true},
                          Case{"the demo over", 30 * 95, false}}) {
        SCOPED_TRACE(c.name);
        TempDir data;
        FirstLaunch(data);
        const std::string before = Dump(data);
        ASSERT_NE(before.find("COINS"), std::string::npos) << before;

        const auto r = Idle(data, c.frames);
        ASSERT_TRUE(r["attract"].is_object()) << r.dump();
        const auto& a = r["attract"];
        EXPECT_EQ(a["demoRuns"], 1) << a.dump();
        EXPECT_EQ(a["demoActive"], c.activeAtExit) << a.dump();
        EXPECT_GT(a["demoFrames"].get<long>(), 30 * 10);
        EXPECT_EQ(a["savedDuringDemo"], 0);
        EXPECT_EQ(r["scene"], c.activeAtExit ? "MainScene" : "TitleScene");
        if (!c.activeAtExit) {
            EXPECT_NE(a["lastEnd"], "none");
            EXPECT_EQ(r["panel"], "menu");
        }
        EXPECT_EQ(Dump(data), before);
    }
}

}  // namespace

/*
 * Runs the built program as a separate headless process, feeds it a script of taps on named
 * buttons and checks the JSON report it prints. State passes from one run to the next only through
 * the data directory, so the runs inside a test depend on their order, while each test starts with
 * a fresh directory.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

// The real program, headless, with a script; its report as JSON.
engine::Json Report(const TempDir& data, const std::string& script, int frames) {
    const auto file = data.path() / "script.txt";
    std::ofstream(file) << script;
    // Standard error is dropped so that log text cannot mix with the JSON read from the pipe.
    const std::string cmd = std::string(SD_BINARY_DIR) + "/app/station-dash --headless --seed 5 --frames " +
                            std::to_string(frames) + " --data-dir " + data.path().string() + " --script " +
                            file.string() + " --report 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return engine::Json::object();
    std::string out;
    std::array<char, 4096> buf{};
    // The report may be longer than the buffer, so chunks are appended until a read returns
    // nothing.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    auto j = engine::Json::parse(out, nullptr, false);
    // Output that does not parse becomes an empty object, so callers fail on a missing field
    // instead of an exception.
    return j.is_discarded() ? engine::Json::object() : j;
}

// The program opens on the title; a bot takes the daily reward by the button's name, once.
TEST(TitleProgram, BotTakesTheDailyRewardOnceAndStartsARun) {
    TempDir data;
    auto first = Report(data, "0.5 tap-on dailyRewardBtn\n", 45);
    // An empty report stops the test here, before a missing coin count is converted to an int.
    ASSERT_EQ(first["scene"], "TitleScene") << first.dump();
    EXPECT_EQ(first["panel"], "reward");
    const int coins = first["coins"];
    EXPECT_GE(coins, 20);
    EXPECT_LE(coins, 50);
    EXPECT_EQ(coins % 5, 0);
    EXPECT_EQ(first["dailyReward"]["due"], false);
    EXPECT_TRUE(first["dailyReward"]["next"].is_string());
    // At least six hours less a minute must remain, that is more than 21540 seconds.
    EXPECT_GT(first["dailyReward"]["remainingSeconds"].get<long>(), 6 * 3600 - 60);

    // The same directory is used again, so the reward is already taken: the tap adds no coins and
    // the panel stays on the menu.
    auto second = Report(data, "0.2 tap-on dailyRewardBtn\n", 20);
    EXPECT_EQ(second["coins"], coins);
    EXPECT_EQ(second["panel"], "menu");
    EXPECT_EQ(second["dailyReward"]["next"], first["dailyReward"]["next"]);

    // The save dump shows the stored next time as it is.
    const std::string dumpCmd = std::string(SD_BINARY_DIR) + "/app/station-dash --dump-save --data-dir " +
                                data.path().string() + " 2>/dev/null";
    FILE* p = popen(dumpCmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    EXPECT_EQ(engine::Json::parse(out, nullptr, false)["POMRAL_NEXT_DAILY_REWARD_TIME"], first["dailyReward"]["next"]);

    auto run = Report(data, "0.3 tap-on StartButton\n", 30);
    EXPECT_EQ(run["scene"], "MainScene");
    EXPECT_TRUE(run["panel"].is_null());
    // Starting a run keeps the coins won on the title.
    EXPECT_EQ(run["coins"], coins);
}

TEST(TitleProgram, StationsAndPanelsByName) {
    TempDir data;
    auto r = Report(data,
                    "0.3 tap-on StageSelectButton\n"
                    "1.0 tap-on StageOkButton\n"
                    "1.5 tap-on SettingsButton\n",
                    60);
    EXPECT_EQ(r["panel"], "settings") << r.dump();
    // Confirming the stage panel on a fresh save leaves both stage numbers at 1.
    EXPECT_EQ(r["currentStage"], 1);
    EXPECT_EQ(r["highStage"], 1);
}

}  // namespace

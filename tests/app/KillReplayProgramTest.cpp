// The replay of the last seconds from outside: a bot taps the game-over screen's WatchReplayButton by name,
// and the report shows it played while the run's figures and the save read as in the same run unwatched.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

engine::Json RunReport(const std::filesystem::path& dir, const std::string& extra) {
    const std::string cmd = kProgram + " --headless --seed 5 --scene MainScene --frames 1500 --report --data-dir " +
                            dir.string() + " " + extra + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        pclose(p);
    }
    return engine::Json::parse(out, nullptr, false);
}

TEST(KillReplayProgram, ATapOnTheButtonPlaysTheLastSecondsAndChangesNothingElse) {
    TempDir plainDir, watchedDir;
    // Taps all through the run's end: before the game over there is no button to tap; once it is up, one tap
    // starts the replay and the next lands on the replay and skips it.
    const auto script = watchedDir.path() / "watch.txt";
    {
        std::ofstream f(script);
        for (int t = 10; t < 50; ++t) f << t << ".5 tap-on WatchReplayButton\n";
    }
    const engine::Json plain = RunReport(plainDir.path(), "");
    const engine::Json watched = RunReport(watchedDir.path(), "--script " + script.string());
    ASSERT_TRUE(plain.is_object());
    ASSERT_TRUE(watched.is_object());
    ASSERT_EQ(plain["status"], 3);  // the seed's run ends in a game over well before the last frame
    EXPECT_EQ(watched["status"], 3);

    EXPECT_EQ(plain["killReplay"]["played"], 0);
    EXPECT_EQ(plain["killReplay"]["framesRecorded"], 150);
    EXPECT_NEAR(plain["killReplay"]["secondsRecorded"].get<double>(), 5.0, 1e-3);
    EXPECT_GE(watched["killReplay"]["played"].get<int>(), 1);
    EXPECT_GE(watched["killReplay"]["playbackFrames"].get<int>(), 1);
    EXPECT_EQ(watched["timeScale"], 1);
    for (const char* key : {"points", "lives", "livesLost", "nearMiss", "picked", "runCoins", "wallet", "stage",
                            "highStage", "distance"})
        EXPECT_EQ(watched[key], plain[key]) << key;
}

}  // namespace

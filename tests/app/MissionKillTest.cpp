#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/KillProgram.h"
#include "support/TempDir.h"

namespace {

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

// The bot plays on and on from the main scene; SIGKILL once `lines` log lines holding `marker` have come.
void PlayAndKill(const std::filesystem::path& dir, const char* marker, int lines, int seed) {
    sdtest::RunUntilLoggedThenKill(kProgram,
                                   {"--headless", "--verbose", "--autoplay", "--scene", "MainScene", "--frames",
                                    "1000000", "--seed", std::to_string(seed), "--data-dir", dir.string()},
                                   marker, lines);
}

// What the next start finds: the title's report.
nlohmann::json Missions(const std::filesystem::path& dir) {
    const std::string cmd = kProgram + " --headless --frames 1 --report --data-dir " + dir.string() + " 2>/dev/null";
    const nlohmann::json r = nlohmann::json::parse(sdtest::CommandOutput(cmd), nullptr, false);
    return r.is_discarded() ? nlohmann::json{} : r.value("missions", nlohmann::json{});
}

// A goal done in a run that is then killed stays done and paid once: the goals shown after the kill are
// those of the list not yet done, however far the last run got, and one killed the moment its goal was
// done comes back done.
TEST(Program, AKilledRunKeepsItsDoneGoalsAndPaysNoneTwice) {
    TempDir data;
    const auto dir = data.path() / "save";
    std::filesystem::create_directories(dir);
    struct Kill {
        const char* marker;
        int count;
    };
    const Kill kills[] = {{"(headless)", 3}, {"Mission complete", 1}, {"(headless)", 20}, {"Mission complete", 2},
                          {"(headless)", 45}};
    int before = 0;
    int seed = 1;
    for (const Kill& k : kills) {
        SCOPED_TRACE(testing::Message() << k.marker << " " << k.count);
        PlayAndKill(dir, k.marker, k.count, seed++);
        const nlohmann::json m = Missions(dir);
        ASSERT_TRUE(m.is_object());
        const int done = m.value("completed", -1);
        EXPECT_GE(done, before) << "a done goal was lost";
        if (std::string(k.marker) == "Mission complete") {
            EXPECT_GE(done, before + k.count);
        }
        std::set<int> shown;
        for (const auto& s : m["shown"]) {
            shown.insert(s.value("goal", -1));
            EXPECT_LT(s.value("progress", -1), s.value("target", 0)) << "a goal at its target is done";
        }
        ASSERT_EQ(shown.size(), 3u) << "three different goals";
        // Each done goal gives its slot the next of the list: those shown are the first three not done, so
        // the highest is below the number done plus three.
        EXPECT_LT(*shown.rbegin(), done + 3);
        EXPECT_GE(*shown.begin(), 0);
        before = done;
    }
}

}  // namespace

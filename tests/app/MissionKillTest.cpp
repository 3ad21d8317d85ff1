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

#include "support/TempDir.h"

namespace {

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

// The bot plays on and on from the main scene; SIGKILL once `lines` log lines holding `marker` have come.
void PlayAndKill(const std::filesystem::path& dir, const char* marker, int lines, int seed) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string s = std::to_string(seed);
        execl(kProgram.c_str(), kProgram.c_str(), "--headless", "--verbose", "--autoplay", "--scene", "MainScene",
              "--frames", "1000000", "--seed", s.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    std::array<char, 512> line{};
    for (int seen = 0; seen < lines && fgets(line.data(), line.size(), f);)
        if (std::string(line.data()).find(marker) != std::string::npos) ++seen;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(f);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
}

// What the next start finds: the title's report.
nlohmann::json Missions(const std::filesystem::path& dir) {
    const std::string cmd = kProgram + " --headless --frames 1 --report --data-dir " + dir.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    std::array<char, 4096> buf{};
    for (size_t n; p && (n = fread(buf.data(), 1, buf.size(), p)) > 0;) text.append(buf.data(), n);
    if (p) pclose(p);
    const nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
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

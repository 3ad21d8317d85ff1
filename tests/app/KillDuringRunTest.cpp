/*
 * Kills the real program partway through a headless run and checks that the progress read back
 * afterwards is what was seeded. Each round writes a save in this process, forks the program on
 * the same folder, kills it after a given amount of its own output, then starts it again with
 * --dump-save and parses what it prints. The seeding closes the store before the fork, and the
 * dump starts only once the killed child has been reaped.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/GameManager.h"
#include "support/TempDir.h"

namespace {

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

// Writes a progress at stage `stage` into the data folder, as a finished save of the game would.
void SeedProgress(const std::filesystem::path& dir, int stage) {
    engine::ProcessState::ResetAll();
    engine::Engine eng;
    engine::Preferences::Close();
    ASSERT_TRUE(engine::Preferences::Open(dir / engine::Preferences::kFileName));
    MyGame::GameManager::ResetState();
    MyGame::GameManager::InitializeBeforeSceneLoad();
    MyGame::GameManager::currentStageNumber = stage;
    // The highest stage differs from the current one (stage 2 gives 4), so swapped or mixed values
    // show up.
    MyGame::GameManager::highStageNumber = stage + 2;
    MyGame::GameManager::SaveGameData();
    engine::Preferences::Close();
    engine::Debug::enabled = true;
}

// Starts a headless run that goes on and on, saving on every "background" of its script, and kills it
// with SIGKILL once it has logged `lines` once-a-second lines (0: at once).
void RunAndKill(const std::filesystem::path& dir, const std::filesystem::path& script, int lines) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execl(kProgram.c_str(), kProgram.c_str(), "--headless", "--verbose", "--frames", "1000000", "--seed", "5",
              "--data-dir", dir.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit keeps the forked copy from running on into the
        // test's own code.
        _exit(127);
    }
    // While the parent held a write end, fgets would never see end of file, and a child that ended
    // early would hang the loop below.
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    std::array<char, 512> line{};
    // With `lines` 0 the condition fails before the first read, so the kill follows the fork
    // directly. End of file also stops the loop, and the status check then reports the early end.
    for (int seen = 0; seen < lines && fgets(line.data(), line.size(), f);)
        if (std::string(line.data()).find("(headless)") != std::string::npos) ++seen;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(f);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
}

// With exceptions off, empty or broken output comes back as a discarded value, which the caller
// tests before reading any key.
nlohmann::json DumpSave(const std::filesystem::path& dir) {
    const std::string cmd = kProgram + " --dump-save --data-dir " + dir.string();
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    std::array<char, 4096> buf{};
    for (size_t n; p && (n = fread(buf.data(), 1, buf.size(), p)) > 0;) text.append(buf.data(), n);
    if (p) pclose(p);
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(Program, KilledAnywhereInARunTheNextStartShowsTheLastCompletedSave) {
    TempDir data;
    const auto script = data.path() / "saves.txt";
    {
        // The enclosing block closes the stream, so the script is fully written before a child
        // reads it.
        std::ofstream s(script);
        // The app goes to the background again and again: a save each time, at odd moments.
        for (int i = 1; i <= 40; ++i) s << 0.35 * i << " background\n";
    }
    const auto dir = data.path() / "save";
    std::filesystem::create_directories(dir);
    int stage = 2;
    for (int lines : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(lines);
        SeedProgress(dir, stage);
        RunAndKill(dir, script, lines);
        const nlohmann::json save = DumpSave(dir);
        ASSERT_FALSE(save.is_discarded());
        // The script only sends the run to the background, so its saves should repeat the seeded
        // numbers: in the third round, 4 and 6.
        EXPECT_EQ(save.value("currentStageNumber", -1), stage);
        EXPECT_EQ(save.value("highStageNumber", -1), stage + 2);
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        // A new stage each round keeps a save left by the round before from passing as this one's.
        ++stage;
    }
}

}  // namespace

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
#include "support/KillProgram.h"
#include "support/TempDir.h"

namespace {

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

// Writes a progress at stage `stage` into the data folder, as a finished save of the game would.
void SeedProgress(const std::filesystem::path& dir, int stage) {
    engine::ProcessState::ResetAll();
    engine::Engine eng;
    engine::Preferences::Close();
    ASSERT_TRUE(engine::Preferences::Open(dir / engine::Preferences::kFileName));
    MyGame::GameManager::InitializeBeforeSceneLoad();
    MyGame::GameManager::currentStageNumber = stage;
    MyGame::GameManager::highStageNumber = stage + 2;
    MyGame::GameManager::SaveGameData();
    engine::Preferences::Close();
    engine::Debug::enabled = true;
}

// Starts a headless run that goes on and on, saving on every "background" of its script, and kills it
// with SIGKILL once it has logged `lines` once-a-second lines (0: at once).
void RunAndKill(const std::filesystem::path& dir, const std::filesystem::path& script, int lines) {
    sdtest::RunUntilLoggedThenKill(kProgram,
                                   {"--headless", "--verbose", "--frames", "1000000", "--seed", "5", "--data-dir",
                                    dir.string(), "--script", script.string()},
                                   "(headless)", lines);
}

nlohmann::json DumpSave(const std::filesystem::path& dir) {
    return nlohmann::json::parse(sdtest::CommandOutput(kProgram + " --dump-save --data-dir " + dir.string()), nullptr,
                                 false);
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

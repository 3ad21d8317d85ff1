// The real program killed with SIGKILL at random moments, again and again on one data folder: runs the bot
// plays (stations cleared), runs nobody plays (the game over), and runs that keep going to the background
// (a save each time). Every restart must open the store whole and show the last completed save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "support/TempDir.h"

namespace {

const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

struct Progress {
    int stage = 0, high = 0, coins = 0;
    bool operator==(const Progress&) const = default;
};

std::string Show(const Progress& p) {
    return "stage " + std::to_string(p.stage) + ", highest " + std::to_string(p.high) + ", coins " +
           std::to_string(p.coins);
}

// A completed save as the game makes it, written in-process between two runs.
void Save(const std::filesystem::path& dir, const Progress& p) {
    engine::ProcessState::ResetAll();
    engine::Engine eng;
    engine::Preferences::Close();
    ASSERT_TRUE(engine::Preferences::Open(dir / engine::Preferences::kFileName));
    MyGame::GameManager::InitializeBeforeSceneLoad();
    MyGame::GameManager::currentStageNumber = p.stage;
    MyGame::GameManager::highStageNumber = p.high;
    MyCrptPlayerPrefs::SetInt(Pomral::CoinManager::PPK_COINS, p.coins);
    MyGame::GameManager::SaveGameData();
    engine::Preferences::Close();
    engine::Debug::enabled = true;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
            result.clear();
            while (sqlite3_step(st) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

std::optional<Progress> Dump(const std::filesystem::path& dir) {
    const std::string cmd = kProgram + " --dump-save --data-dir '" + dir.string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return std::nullopt;
    std::string text;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) text.append(buf.data(), n);
    if (pclose(p) != 0) return std::nullopt;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    const auto num = [&](const char* key) { return j.contains(key) && j[key].is_number() ? j[key].get<int>() : -1; };
    return Progress{num("currentStageNumber"), num("highStageNumber"), num(Pomral::CoinManager::PPK_COINS)};
}

// The next start of the game on `dir`, one frame long; its status and what it said.
int Restart(const std::filesystem::path& dir, std::string& said) {
    const std::string cmd = kProgram + " --headless --frames 1 --data-dir '" + dir.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) said.append(buf.data(), n);
    return pclose(p);
}

// Starts the program on `dir` and kills it after `ms` milliseconds; false when it had ended by then.
bool RunAndKill(const std::vector<std::string>& extra, const std::filesystem::path& dir, int ms) {
    std::vector<std::string> args = {kProgram, "--scene", "MainScene", "--headless", "--frames", "100000000", "--data-dir", dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CrashSafety, KilledAtRandomMomentsEveryRestartOpensWholeWithTheLastCompletedSave) {
    TempDir data;
    const auto dir = data.path() / "save";
    std::filesystem::create_directories(dir);
    const auto saves = data.path() / "saves.txt";
    {
        std::ofstream s(saves);
        for (int i = 1; i <= 200; ++i) s << 0.05 * i << " background\n";  // a save every 50 ms of play
    }
    const std::vector<std::vector<std::string>> kinds = {
        {"--autoplay"},                    // the bot clears stations
        {},                                // nobody plays: the run ends in a game over
        {"--script", saves.string()},      // to the background and back, saving each time
    };
    std::mt19937 moments(20240611);  // the same moments on every run of the test
    std::uniform_int_distribution<int> killAfterMs(0, 90);
    Progress last{3, 5, 120};
    Save(dir, last);
    for (int k = 0; k < 36; ++k) {
        SCOPED_TRACE("restart " + std::to_string(k));
        // Now and then a new completed save between runs, as a finished stage in the game leaves one.
        if (k % 4 == 3) {
            last = {1 + (last.stage + 4) % 17, std::max(last.high, 1 + (last.stage + 4) % 17), last.coins + 55};
            Save(dir, last);
        }
        const int ms = killAfterMs(moments);
        const unsigned seed = moments();
        std::vector<std::string> extra = kinds[static_cast<size_t>(k) % kinds.size()];
        extra.insert(extra.end(), {"--seed", std::to_string(seed)});
        EXPECT_TRUE(RunAndKill(extra, dir, ms)) << "the run ended before it was killed";

        // Before the game starts again, the dump already shows what the restart will find.
        const auto left = Dump(dir);
        ASSERT_TRUE(left) << "--dump-save cannot read the store the kill left";

        // The game starts again (and so finishes what the killed save left half done).
        std::string said;
        EXPECT_EQ(Restart(dir, said), 0) << said;
        EXPECT_EQ(said.find("cannot be stored"), std::string::npos) << said;

        EXPECT_EQ(IntegrityCheck(dir / engine::Preferences::kFileName), "ok");
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        const auto now = Dump(dir);
        ASSERT_TRUE(now) << "--dump-save cannot read the store";
        EXPECT_EQ(*left, *now) << Show(*left) << " before the restart, " << Show(*now) << " after";
        if (*now == last) continue;
        // The killed run completed a save of its own (a station reached, the game over): it may only have
        // carried the progress on, never taken any of it back or mixed two saves.
        EXPECT_GE(now->high, last.high) << Show(*now) << " after " << Show(last);
        EXPECT_GE(now->high, now->stage) << Show(*now);
        EXPECT_GE(now->coins, last.coins) << Show(*now) << " after " << Show(last);
        EXPECT_TRUE(now->stage >= 1 && now->stage <= 17) << Show(*now);
        last = *now;
    }
}

}  // namespace

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "support/TempDir.h"
#include "engine/prefs/Preferences.h"

namespace {

using engine::Preferences;
namespace fs = std::filesystem;

constexpr int kIntKeys = 24;

std::string BigText(std::int32_t generation) {
    // Several pages per save, so a kill can land between the pages of one transaction.
    return std::string(6000, static_cast<char>('a' + generation % 26)) + std::to_string(generation);
}

// One report on the pipe: a tag and a generation.
struct Report {
    char tag;  // 'b': about to save `generation`; 'd': saved it
    std::int32_t generation;
};

void Send(int out, char tag, std::int32_t generation) {
    char bytes[1 + sizeof generation];
    bytes[0] = tag;
    std::memcpy(bytes + 1, &generation, sizeof generation);
    if (write(out, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) _exit(4);
}

bool Receive(int in, Report& report) {
    char bytes[1 + sizeof report.generation];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = read(in, bytes + got, sizeof bytes - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    report.tag = bytes[0];
    std::memcpy(&report.generation, bytes + 1, sizeof report.generation);
    return true;
}

// Saves generation after generation until killed, reporting before and after each save.
[[noreturn]] void SaveForever(const fs::path& file, int out) {
    if (!Preferences::Open(file)) _exit(3);
    std::int32_t generation = Preferences::GetInt("generation");
    for (int n = 0; n < 100000; ++n) {
        ++generation;
        Preferences::SetInt("generation", generation);
        for (int k = 0; k < kIntKeys; ++k) Preferences::SetInt("int" + std::to_string(k), generation);
        Preferences::SetFloat("float", static_cast<float>(generation));
        Preferences::SetString("text", BigText(generation));
        if (generation % 2 == 1) {
            Preferences::SetInt("odd", generation);
        } else {
            Preferences::DeleteKey("odd");
        }
        Send(out, 'b', generation);
        if (!Preferences::Save()) _exit(5);
        Send(out, 'd', generation);
    }
    _exit(0);
}

// Reads reports until a 'b' (when `untilBegin`) or the end of the pipe; returns the last saved generation.
std::int32_t ReadReports(int in, std::int32_t saved, bool untilBegin) {
    Report report{};
    while (Receive(in, report)) {
        if (report.tag == 'd') saved = report.generation;
        if (report.tag == 'b' && untilBegin) break;
    }
    return saved;
}

TEST(PreferencesCrash, KillAtAnyMomentLeavesExactlyOneCompletedSave) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    Preferences::Close();  // the child must not inherit an open connection
    std::mt19937 rng(20240611);
    std::int32_t acknowledged = 0;
    const int rounds = 60;
    int midSave = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(file, fds[1]);
        }
        close(fds[1]);

        // Let a few saves complete, then kill somewhere inside or between the following ones.
        const int begins = static_cast<int>(rng() % 4) + 1;
        for (int i = 0; i < begins; ++i) acknowledged = ReadReports(fds[0], acknowledged, true);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
        acknowledged = ReadReports(fds[0], acknowledged, false);
        close(fds[0]);

        if (fs::exists(file.string() + "-journal")) ++midSave;
        ASSERT_TRUE(Preferences::Open(file));
        const std::int32_t generation = Preferences::GetInt("generation");
        // The kill may fall after a commit and before its report.
        EXPECT_TRUE(generation == acknowledged || generation == acknowledged + 1)
            << generation << " vs acknowledged " << acknowledged;
        for (int k = 0; k < kIntKeys; ++k) EXPECT_EQ(Preferences::GetInt("int" + std::to_string(k)), generation) << k;
        EXPECT_EQ(Preferences::GetFloat("float"), static_cast<float>(generation));
        EXPECT_EQ(Preferences::GetString("text"), BigText(generation));
        EXPECT_EQ(Preferences::HasKey("odd"), generation % 2 == 1);
        Preferences::Close();
        acknowledged = generation;

        for (const auto& entry : fs::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(acknowledged, rounds);
    // A kill inside a save leaves its journal behind; make sure the rounds did hit saves, not only the gaps.
    EXPECT_GT(midSave, 0);  // every round completed at least one save
}

}  // namespace

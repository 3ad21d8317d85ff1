// The real program given things that are not files where it reads one: a folder, a FIFO (which would hold
// an open or a read for ever) and a link to /dev/zero (which reads without end). Each run is bounded by
// `timeout` (status 124), so a hang fails the case instead of holding the whole suite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const std::string kProgram = std::string(SD_BINARY_DIR) + "/app/station-dash";

struct Outcome {
    int status = -1;
    std::string said;  // stdout and stderr
};

Outcome RunShell(const std::string& shellLine) {
    Outcome r;
    FILE* p = popen(("timeout 30 " + shellLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.said.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The report (or dump) is the last JSON object printed; notes may follow it.
engine::Json LastReport(const Outcome& run) {
    const auto end = run.said.rfind("\n}");
    if (end == std::string::npos) return engine::Json::parse(run.said, nullptr, false);
    const auto start = run.said.rfind("\n{", end);
    const auto from = start == std::string::npos ? 0 : start;
    return engine::Json::parse(run.said.substr(from, end + 2 - from), nullptr, false);
}

struct OddKind {
    const char* name;
    bool (*make)(const fs::path&);
    const char* says;
};
const OddKind kKinds[] = {
    {"folder", [](const fs::path& f) { return fs::create_directory(f); }, "is a folder"},
    {"FIFO", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0600) == 0; }, "is a FIFO"},
    {"link to /dev/zero",
     [](const fs::path& f) {
         fs::create_symlink("/dev/zero", f);
         return true;
     },
     "is a device"},
};

// The save: the game plays without saving and says so, in the game too; the thing is left as it was.
TEST(OddFiles, ASaveThatIsNotAFilePlaysWithoutSavingAndSaysSo) {
    for (const OddKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        TempDir data;
        const fs::path save = data.path() / "prefs.sqlite3";
        ASSERT_TRUE(k.make(save));
        const std::string dir = " --data-dir '" + data.path().string() + "'";

        const Outcome start = RunShell(kProgram + " --headless --frames 10 --report" + dir);
        ASSERT_EQ(start.status, 0) << start.said;
        EXPECT_NE(start.said.find(save.string() + " " + k.says), std::string::npos) << start.said;
        EXPECT_NE(start.said.find("playing without saving"), std::string::npos) << start.said;
        const engine::Json report = LastReport(start);
        EXPECT_EQ(report["saving"], false) << start.said;
        EXPECT_EQ(report["saveNotices"], 1) << start.said;
        EXPECT_EQ(report["saveNotice"], "Progress cannot be saved") << start.said;
        if (&k == &kKinds[0]) {
            const Outcome ja = RunShell(kProgram + " --headless --frames 10 --report --lang ja" + dir);
            EXPECT_EQ(LastReport(ja)["saveNotice"], "進行状況を保存できません") << ja.said;
        }
        EXPECT_TRUE(fs::exists(fs::symlink_status(save)));
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(save)));

        const Outcome dump = RunShell(kProgram + " --dump-save" + dir);
        EXPECT_EQ(dump.status, 1) << dump.said;
        EXPECT_NE(dump.said.find(save.string() + " " + k.says), std::string::npos) << dump.said;
    }
}

// What the command line names: refused with a message naming it, never waited on.
TEST(OddFiles, AScriptRecordingOrSettingsFileThatIsNotAFileIsRefused) {
    for (const OddKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        TempDir data;
        const fs::path odd = data.path() / "odd";
        ASSERT_TRUE(k.make(odd));
        const std::string common = kProgram + " --headless --frames 10 --data-dir '" + (data.path() / "d").string() + "'";
        const std::string named = "'" + odd.string() + "'";

        for (const char* option : {"--script", "--replay"}) {
            SCOPED_TRACE(option);
            const Outcome run = RunShell(common + " " + option + " " + named);
            EXPECT_EQ(run.status, 2) << run.said;
            EXPECT_NE(run.said.find(odd.string() + " " + k.says), std::string::npos) << run.said;
        }
        // Remote settings are fetched beside the start: it goes on with the built-in settings.
        const Outcome remote = RunShell(common + " --verbose --remote-config 'file://" + odd.string() + "'");
        EXPECT_EQ(remote.status, 0) << remote.said;
        EXPECT_NE(remote.said.find(odd.string() + " " + k.says), std::string::npos) << remote.said;
    }
}

// A disk that is full for the game's files (here: a limit on the size of any file it writes): the station is
// still cleared, and the player is told once that it was not saved; the save before it stays whole.
TEST(OddFiles, AStationReachedOnAFullDiskIsNotSavedSilently) {
    TempDir data;
    const std::string dir = " --data-dir '" + data.path().string() + "'";
    const std::string run = " --headless --scene MainScene --seed 2 --frames 1600 --kill-mode none --report";
    const Outcome first = RunShell(kProgram + " --headless --frames 5" + dir);  // a save to start from
    ASSERT_EQ(first.status, 0) << first.said;
    // SIGXFSZ ignored: a write past the limit fails with EFBIG, as one on a full disk fails with ENOSPC.
    const Outcome full = RunShell("sh -c \"trap '' XFSZ; ulimit -f 8; exec " + kProgram + run + dir + "\"");
    ASSERT_EQ(full.status, 0) << full.said;
    const engine::Json report = LastReport(full);
    EXPECT_EQ(report["stationsReached"], 1) << full.said;
    EXPECT_EQ(report["saving"], false) << full.said;
    EXPECT_EQ(report["saveNotices"], 1) << full.said;
    size_t told = 0;
    for (size_t at = 0; (at = full.said.find("preferences not saved", at)) != std::string::npos; ++at) ++told;
    EXPECT_EQ(told, 1u) << full.said;

    const Outcome dump = RunShell(kProgram + " --dump-save" + dir);
    ASSERT_EQ(dump.status, 0) << dump.said;
    const engine::Json stage = LastReport(dump)["currentStageNumber"];
    EXPECT_TRUE(stage.is_null() || stage == 1) << dump.said;  // the start's own, never the station's
}

}  // namespace

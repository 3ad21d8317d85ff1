#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;  // stdout, then stderr when asked for
};

// `whole`: args is the whole command line, program included (to set its environment).
Outcome RunGame(const std::string& args, bool withErrors = false, bool whole = false) {
    const std::string cmd = (whole ? "" : std::string(SD_BINARY_DIR) + "/app/station-dash ") + args +
                            (withErrors ? " 2>&1" : " 2>/dev/null");
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

engine::Json Report(const Outcome& run) {
    // The report is the last line the program prints.
    const auto start = run.out.rfind("\n{");
    return engine::Json::parse(start == std::string::npos ? run.out : run.out.substr(start), nullptr, false);
}

std::vector<fs::path> Recordings(const fs::path& dataDir) {
    std::vector<fs::path> runs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir / "replays", ec))
        if (e.path().extension() == ".json") runs.push_back(e.path());
    std::sort(runs.begin(), runs.end());
    return runs;
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each run is played in one data folder after the one before it, so all but the first start from the
// progress the earlier runs saved: the replay must restore that progress, not start afresh.
TEST(Replay, APlayedBackRunEndsWithTheSameReport) {
    struct Case {
        const char* name;
        const char* options;
        const char* script;  // nullptr: no script
    };
    const Case cases[] = {
        // The countdown takes the first 4 s of a run.
        {"stage clear", "--frames 1600 --kill-mode none", "5 swipe left\n7 swipe right\n"},
        {"lane changes", "--frames 360", "5 swipe left\n6 swipe right\n7 swipe right\n8 swipe left\n9 swipe left\n"},
        {"jumps", "--frames 300", "5 swipe up\n6.5 swipe up\n7.5 swipe down\n"},
        {"pause and background", "--frames 330", "5 swipe left\n6 key Pause\n7 tap 540 960\n8 background\n"},
        {"hits", "--frames 900 --kill-mode kill", nullptr},
        {"autoplay", "--frames 600 --autoplay", nullptr},
    };
    TempDir data;
    const std::string common = "--headless --report --scene MainScene --data-dir " + data.path().string();
    size_t recorded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args = common + " " + c.options + " --seed 11";
        if (c.script) {
            const fs::path script = data.path() / "script.txt";
            WriteFile(script, c.script);
            args += " --script " + script.string();
        }
        const Outcome original = RunGame(args);
        ASSERT_EQ(original.status, 0) << original.out;
        const auto runs = Recordings(data.path());
        ASSERT_EQ(runs.size(), ++recorded);
        const std::string prefsBefore = ReadFile(data.path() / "prefs.sqlite3");

        const Outcome replay = RunGame("--headless --report --replay " + runs.back().string());
        ASSERT_EQ(replay.status, 0) << replay.out;
        const auto want = Report(original), got = Report(replay);
        ASSERT_FALSE(want.is_discarded()) << original.out;
        ASSERT_FALSE(got.is_discarded()) << replay.out;
        for (const char* key :
             {"frames", "status", "points", "lives", "distance", "stage", "lane", "jumps", "livesLost"})
            EXPECT_EQ(got[key], want[key]) << key;
        // A replay records nothing and leaves the player's progress alone.
        EXPECT_EQ(Recordings(data.path()).size(), recorded);
        EXPECT_EQ(ReadFile(data.path() / "prefs.sqlite3"), prefsBefore);

        // The cases do what they are named for.
        const std::string name = c.name;
        if (name == "stage clear") {
            EXPECT_EQ(want["stage"], 2);
            EXPECT_EQ(want["status"], 5);
        } else if (name == "hits") {
            EXPECT_GT(want["livesLost"].get<int>(), 0);
        } else if (name == "lane changes") {
            EXPECT_NE(want["lane"], 2);
        } else if (name == "jumps") {
            EXPECT_GT(want["jumps"].get<int>(), 0);
        }
    }
}

// In a window the frames are fixed steps too, and the window's own input is shut out; a window smaller than
// the recorded screen (a headless run's phone surface does not fit most displays) gets the touches scaled
// to it, so a tap still lands on the same button. Without a display the program runs headless instead.
TEST(Replay, APlayedBackRunEndsTheSameInAWindow) {
    TempDir data;
    const fs::path script = data.path() / "script.txt";
    WriteFile(script, "5 swipe left\n6 swipe up\n7 key Pause\n8 tap 540 960\n");
    const Outcome original = RunGame("--headless --report --scene MainScene --frames 300 --seed 4 --data-dir " +
                                     data.path().string() + " --script " + script.string());
    ASSERT_EQ(original.status, 0) << original.out;
    const auto runs = Recordings(data.path());
    ASSERT_EQ(runs.size(), 1u);
    const Outcome replay = RunGame("SDL_AUDIODRIVER=dummy " + std::string(SD_BINARY_DIR) +
                                       "/app/station-dash --unpaced --report --replay " + runs[0].string(),
                                   false, true);
    ASSERT_EQ(replay.status, 0) << replay.out;
    const auto want = Report(original), got = Report(replay);
    for (const char* key : {"frames", "status", "points", "lives", "distance", "stage", "lane", "jumps"})
        EXPECT_EQ(got[key], want[key]) << key;
}

TEST(Replay, ARecordingOfAnotherVersionIsRefused) {
    TempDir data;
    ASSERT_EQ(RunGame("--headless --frames 30 --seed 1 --data-dir " + data.path().string()).status, 0);
    const auto runs = Recordings(data.path());
    ASSERT_EQ(runs.size(), 1u);
    auto j = engine::Json::parse(ReadFile(runs[0]));
    j["version"] = "0.0.1-other";
    WriteFile(runs[0], j.dump());
    const Outcome replay = RunGame("--headless --report --replay " + runs[0].string(), true);
    EXPECT_EQ(replay.status, 2);
    EXPECT_NE(replay.out.find("recorded by version 0.0.1-other"), std::string::npos) << replay.out;
    EXPECT_EQ(replay.out.find("\"points\""), std::string::npos) << "no run was played";

    WriteFile(runs[0], "{ not json");
    const Outcome damaged = RunGame("--headless --replay " + runs[0].string(), true);
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.out.find("is not a recording of a run"), std::string::npos) << damaged.out;
}

// A number beyond its field must not wrap into range (a screen of 2^32 + 640 pixels read as 640) nor be cut
// (a frame count of 600.5), and a huge one must not reach an undefined conversion.
TEST(Replay, ARecordingWithANumberItsFieldCannotHoldIsRefused) {
    TempDir data;
    ASSERT_EQ(RunGame("--headless --frames 30 --seed 1 --data-dir " + data.path().string()).status, 0);
    const auto runs = Recordings(data.path());
    ASSERT_EQ(runs.size(), 1u);
    const auto original = engine::Json::parse(ReadFile(runs[0]));
    struct Case {
        const char* name;
        engine::Json::json_pointer field;
        engine::Json value;
    };
    const Case cases[] = {
        {"screen wider than an int", engine::Json::json_pointer("/screen/0"), 4294967936ull},
        {"window below an int", engine::Json::json_pointer("/window/1"), -4294966336ll},
        {"fraction of a frame", engine::Json::json_pointer("/frames"), 600.5},
        {"frames beyond any count", engine::Json::json_pointer("/frames"), 8.9e129},
        {"negative seed", engine::Json::json_pointer("/seed"), -1},
        {"format as a fraction", engine::Json::json_pointer("/format"), 1.0},
    };
    for (const Case& c : cases) {
        auto j = original;
        j[c.field] = c.value;
        WriteFile(runs[0], j.dump());
        const Outcome replay = RunGame("--headless --report --replay " + runs[0].string(), true);
        EXPECT_EQ(replay.status, 2) << c.name << "\n" << replay.out;
        EXPECT_NE(replay.out.find("is not a recording of a run"), std::string::npos) << c.name << "\n" << replay.out;
    }
    // A number at the edge of its field still reads.
    auto j = original;
    j["seed"] = 18446744073709551615ull;
    WriteFile(runs[0], j.dump());
    EXPECT_EQ(RunGame("--headless --replay " + runs[0].string()).status, 0);
}

TEST(Replay, TheCommandLineTakesARecordingAlone) {
    const auto ok = app::ParseCommandLine({"--replay", "run.json", "--report"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;  // the frames come from the recording
    EXPECT_EQ(*ok.options.replay, "run.json");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--replay"},
             {"--replay", ""},
             {"--replay", "r.json", "--autoplay"},
             {"--replay", "r.json", "--script", "s.txt"}})
        EXPECT_FALSE(app::ParseCommandLine(args).error.empty()) << args.size();
}

TEST(Replay, TheReplaysFolderKeepsTheLastTwentyRuns) {
    TempDir data;
    const fs::path folder = data.path() / "replays";
    fs::create_directories(folder);
    for (int i = 10; i < 34; ++i) WriteFile(folder / ("run-20000101-0000" + std::to_string(i) + "-000.json"), "{}");
    WriteFile(folder / "run-20000101-000010-000.prefs.sqlite3", "old");
    WriteFile(folder / "notes.txt", "the player's own file");

    ASSERT_EQ(RunGame("--headless --frames 1 --data-dir " + data.path().string()).status, 0);
    const auto runs = Recordings(data.path());
    ASSERT_EQ(runs.size(), 20u);
    EXPECT_EQ(runs.front().filename(), "run-20000101-000015-000.json");  // the five oldest went
    EXPECT_NE(runs.back().filename().string().rfind("run-2000", 0), 0u) << "the new run is kept";
    EXPECT_FALSE(fs::exists(folder / "run-20000101-000010-000.prefs.sqlite3"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

}  // namespace

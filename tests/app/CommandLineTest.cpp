#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"

namespace {

struct Run {
    int status;
    std::string out;
};

// Runs the real program with a fresh data folder.
Run RunGame(const std::string& args, bool withErrors = false) {
    std::string cmd = std::string(SD_BINARY_DIR) + "/app/station-dash " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    Run r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/sd-app-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

TEST(CommandLine, BadInputIsAUsageError) {
    const char* bad[][3] = {
        {"--bogus", nullptr, nullptr}, {"--lang", "fr", nullptr}, {"--lang", nullptr, nullptr},
        {"--seed", "abc", nullptr},    {"--frames", "-3", nullptr}, {"--window", "540", nullptr},
        {"--short", nullptr, nullptr}, {"--data-dir", "", nullptr}, {"--kill-mode", "maybe", nullptr},
        {"--kill-mode", nullptr, nullptr},
    };
    for (auto& row : bad) {
        std::vector<std::string> args;
        for (auto* a : row)
            if (a) args.emplace_back(a);
        EXPECT_FALSE(app::ParseCommandLine(args).error.empty()) << args[0];
    }
    EXPECT_EQ(RunGame("--bogus").status, 2);
    EXPECT_EQ(RunGame("--lang xx").status, 2);
}

TEST(CommandLine, GoodOptionsParse) {
    auto r = app::ParseCommandLine({"--window", "720x1280", "--seed", "9", "--lang", "ja", "--frames", "10"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(*r.options.seed, 9u);
    EXPECT_EQ(*r.options.lang, "ja");
    EXPECT_EQ(*r.options.frames, 10);
    EXPECT_FALSE(r.options.killMode);
    EXPECT_EQ(*app::ParseCommandLine({"--kill-mode", "none"}).options.killMode, "none");
}

TEST(Program, HelpAndVersion) {
    auto help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dump-route"), std::string::npos);
    auto v = RunGame("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "station-dash 1.0.11\n");
}

TEST(Program, DumpRouteNormalAndShort) {
    TempDir dir;
    auto normal = RunGame("--data-dir " + dir.path.string() + " --dump-route");
    ASSERT_EQ(normal.status, 0);
    EXPECT_EQ(Count(normal.out, "\"num\""), 934u);
    EXPECT_EQ(Count(normal.out, "\"isStation\": true"), 17u);
    auto shortMap = RunGame("--data-dir " + dir.path.string() + " --dump-route --short");
    ASSERT_EQ(shortMap.status, 0);
    EXPECT_EQ(Count(shortMap.out, "\"num\""), 155u);
}

TEST(Program, FreshSaveDumpsDefaultsAndHeadlessRunKeepsTheStore) {
    TempDir dir;
    auto dump = RunGame("--data-dir " + dir.path.string() + " --dump-save");
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("\"currentStageNumber\": 1"), std::string::npos);
    EXPECT_NE(dump.out.find("\"scoreLists\": []"), std::string::npos);
    auto run = RunGame("--data-dir " + dir.path.string() + " --headless --frames 5");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "prefs.sqlite3"));
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    FILE* f = fopen(p.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
}

TEST(Program, ScriptedBotRunReportsTheRun) {
    TempDir dir;
    WriteFile(dir.path / "bot.txt",
              "# the countdown takes 4 s; then steer\n"
              "5.5 swipe left\n"
              "6.5 key Right   # back to the middle\n"
              "7.5 key Right\n"
              "8.5 key Pause\n");
    auto run = RunGame("--data-dir " + dir.path.string() + " --seed 3 --headless --frames 300 --script " +
                       (dir.path / "bot.txt").string() + " --report");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* field : {"\"frames\": 300", "\"status\": 2", "\"lane\": 3", "\"lives\": 1",
                              "\"camera\": \"R\"", "\"invincible\": false", "\"timeScale\": 0"})
        EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
}

TEST(Program, AHeadlessRunToShinagawaReportsTheRouteAndSavesTheStation) {
    TempDir dir;
    auto run = RunGame("--data-dir " + dir.path.string() + " --seed 2 --headless --frames 1600 --kill-mode none --report");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* field : {"\"status\": 5", "\"stage\": 2", "\"highStage\": 2", "\"mapIndex\": 20",
                              "\"setting\": \"MegaCity\"", "\"spawned\": {", "\"MPattern_kurumadome_m3\": ",
                              "\"camera\": \"Around\""})
        EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
    auto dump = RunGame("--data-dir " + dir.path.string() + " --dump-save");
    EXPECT_NE(dump.out.find("\"currentStageNumber\": 2"), std::string::npos) << dump.out;
}

TEST(Program, MalformedScriptLineStopsWithItsNumber) {
    TempDir dir;
    WriteFile(dir.path / "bad.txt", "1 swipe left\n# fine\n2 jump\n");
    auto run = RunGame("--data-dir " + dir.path.string() + " --headless --frames 10 --script " +
                           (dir.path / "bad.txt").string(),
                       true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("line 3"), std::string::npos) << run.out;
}

TEST(Program, DumpSaveShowsWalletCharactersAndSwitchesAsStored) {
    TempDir dir;
    // A short run stores the switches (the sound manager writes them back) and no progress.
    ASSERT_EQ(RunGame("--data-dir " + dir.path.string() + " --headless --frames 3").status, 0);
    auto dump = RunGame("--data-dir " + dir.path.string() + " --dump-save");
    ASSERT_EQ(dump.status, 0);
    for (const char* field : {"\"COINS\": null", "\"CURRENT_CHARACTER\": null", "\"HIKARI\": null",
                              "\"ASAKAZE_HP\": null", "\"SoundPreference\": 1", "\"MusicPreference\": 1",
                              "\"MutePreference\": null"})
        EXPECT_NE(dump.out.find(field), std::string::npos) << field << "\n" << dump.out;
}

}  // namespace

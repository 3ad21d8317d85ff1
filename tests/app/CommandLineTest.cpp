/*
 * Checks the command line twice over: ParseCommandLine is called directly for the options, and the
 * real station-dash program is launched for what it does with them. RunGame starts it through the
 * shell and returns exit status and output, which Parsed turns into JSON for the report and the
 * dumps. Tests prepare a temporary folder, sometimes with a script or stored values, and launch
 * the program on it. Several launch it twice on one folder, so that the second launch shows what
 * the first one left on disk.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"
#include "engine/core/Json.h"
#include "engine/prefs/Preferences.h"
#include "state/MyCrptPlayerPrefs.h"

namespace {

struct Run {
    int status;
    std::string out;
};

// Runs the real program; `before` goes in front of it on the shell line ("cd DIR && env -u HOME").
Run RunGame(const std::string& args, bool withErrors = false, const std::string& before = "") {
    // The redirection stands last, so it applies to the program and not to a "cd" placed before
    // it. Since `before` may change the folder, SD_BINARY_DIR has to be an absolute path.
    std::string cmd = before + " " + std::string(SD_BINARY_DIR) + "/app/station-dash " + args +
                      (withErrors ? " 2>&1" : " 2>/dev/null");
    Run r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    // An exit code exists only after a normal exit; a program ended by a signal gives -1, which
    // equals none of the expected codes.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X characters, so the template must be a
        // writable array and not a string literal.
        char tmpl[] = "/tmp/sd-app-XXXXXX";
        path = mkdtemp(tmpl);
    }
    // Removes the folder with everything in it, so what a launch left there has to be checked
    // before the object goes out of scope.
    ~TempDir() { std::filesystem::remove_all(path); }
};

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

// The program's standard output as JSON (an empty object when it is not JSON, so the checks fail readably).
engine::Json Parsed(const Run& r) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    auto j = engine::Json::parse(r.out, nullptr, false);
    return j.is_discarded() ? engine::Json::object() : j;
}

// Stores encrypted values in a save the way the game writes them.
void StoreEncrypted(const std::filesystem::path& dataDir, std::initializer_list<std::pair<const char*, int>> values) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
    // calling test goes on.
    ASSERT_TRUE(engine::Preferences::Open(dataDir / engine::Preferences::kFileName));
    for (const auto& [key, value] : values) MyCrptPlayerPrefs::SetInt(key, value);
    ASSERT_TRUE(engine::Preferences::Save());
    // Preferences is shared by the whole test process, so it is closed here, before a launched
    // program opens the same file and before another test opens a different one.
    engine::Preferences::Close();
}

TEST(CommandLine, BadInputIsAUsageError) {
    // Rows are padded with nullptr, which the loop below drops: {"--lang", nullptr, nullptr}
    // becomes the single argument "--lang" with its value missing. "--short" is refused only on
    // its own; together with --dump-route it is valid, as a later test shows.
    const char* bad[][3] = {
        {"--bogus", nullptr, nullptr}, {"--lang", "fr", nullptr}, {"--lang", nullptr, nullptr},
        {"--seed", "abc", nullptr},    {"--frames", "-3", nullptr}, {"--window", "540", nullptr},
        {"--short", nullptr, nullptr}, {"--data-dir", "", nullptr}, {"--kill-mode", "maybe", nullptr},
        {"--kill-mode", nullptr, nullptr}, {"--edge-smoothing", "msaa", nullptr},
    };
    for (auto& row : bad) {
        std::vector<std::string> args;
        for (auto* a : row)
            if (a) args.emplace_back(a);
        EXPECT_FALSE(app::ParseCommandLine(args).error.empty()) << args[0];
    }
    // The program itself must turn such an error into exit status 2, which keeps it apart from the
    // 1 of a damaged save.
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
    // killMode stays unset when the option is not given, while edgeSmoothing always holds a value
    // and starts as "auto".
    EXPECT_FALSE(r.options.killMode);
    EXPECT_EQ(*app::ParseCommandLine({"--kill-mode", "none"}).options.killMode, "none");
    EXPECT_EQ(r.options.edgeSmoothing, "auto");
    EXPECT_EQ(app::ParseCommandLine({"--edge-smoothing", "off"}).options.edgeSmoothing, "off");
}

TEST(Program, HelpAndVersion) {
    auto help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dump-route"), std::string::npos);
    auto v = RunGame("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "station-dash 1.0.11\n");
}

TEST(Program, DumpRouteNormalAndShortCreatesNothing) {
    TempDir dir;
    // This folder is only named, never made, so the last check can tell whether a dump created it.
    const auto data = dir.path / "data";
    auto normal = Parsed(RunGame("--data-dir " + data.string() + " --dump-route"));
    // Output that is not JSON arrives here as an empty object, so the size check also catches a
    // failed launch.
    ASSERT_EQ(normal.size(), 934u);
    EXPECT_EQ(std::count_if(normal.begin(), normal.end(), [](const auto& e) { return e["isStation"] == true; }), 17);
    EXPECT_EQ(Parsed(RunGame("--data-dir " + data.string() + " --dump-route --short")).size(), 155u);
    EXPECT_FALSE(std::filesystem::exists(data));
}

// A dump only reads: a fresh install shows every key as missing, and no folder or file appears.
TEST(Program, FreshSaveDumpsNullsAndCreatesNothing) {
    TempDir dir;
    const auto data = dir.path / "data";
    auto run = RunGame("--data-dir " + data.string() + " --dump-save");
    ASSERT_EQ(run.status, 0);
    auto dump = Parsed(run);
    // contains has to come first: looking up an absent key in a non-const JSON object inserts it
    // as null, and a key missing from the dump would then pass as a null one.
    for (const char* key : {"version_saved", "high_score", "currentStageNumber", "highStageNumber",
                            "firstBonusGetted", "scoreLists", "COINS", "CURRENT_CHARACTER", "MusicPreference",
                            "GameWasRated", "POMRAL_NEXT_DAILY_REWARD_TIME"})
        EXPECT_TRUE(dump.contains(key) && dump[key].is_null()) << key << "\n" << run.out;
    EXPECT_FALSE(std::filesystem::exists(data));

    // The counterpart to the dump: an ordinary launch of only five frames does create the folder
    // and the save.
    ASSERT_EQ(RunGame("--data-dir " + data.string() + " --headless --frames 5").status, 0);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
}

TEST(Program, DumpOfADamagedSaveFailsAndMovesNothing) {
    TempDir dir;
    const auto file = dir.path / "prefs.sqlite3";
    { std::ofstream(file) << "HIGH_SCORE=999\n"; }
    // Error output is merged in because the message naming the damaged file is looked for in
    // run.out.
    auto run = RunGame("--data-dir " + dir.path.string() + " --dump-save", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(file.string()), std::string::npos) << run.out;
    // Exactly one entry means that no copy, renamed file or journal was left beside the save. The
    // size of 15 is the 14 visible characters plus the line break.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    EXPECT_EQ(std::filesystem::file_size(file), 15u);
}

TEST(Program, DumpSaveShowsWalletCharactersAndSwitchesAsStored) {
    TempDir dir;
    // A short run stores the switches (the sound manager writes them back) and no progress.
    ASSERT_EQ(RunGame("--data-dir " + dir.path.string() + " --headless --frames 3").status, 0);
    // Stored after the short run, so that the program has no chance to rewrite these values before
    // the dump reads them. Only a level is stored for ASAKAZE, not the character itself, so the
    // two must show up separately below.
    StoreEncrypted(dir.path, {{"CURRENT_STAGE_NUM", 0}, {"ASAKAZE_HP", 3}});
    auto run = RunGame("--data-dir " + dir.path.string() + " --dump-save");
    ASSERT_EQ(run.status, 0);
    auto dump = Parsed(run);
    EXPECT_EQ(dump["currentStageNumber"], 0) << run.out;  // as stored, not as the game reads it
    EXPECT_TRUE(dump["COINS"].is_null());
    EXPECT_TRUE(dump["CURRENT_CHARACTER"].is_null());
    EXPECT_EQ(dump["SoundPreference"], 1);
    EXPECT_EQ(dump["MusicPreference"], 1);
    EXPECT_TRUE(dump["MutePreference"].is_null());
    ASSERT_TRUE(dump["characters"].is_array());
    // Guards against an empty or shortened list, for which the checks in the loop would pass
    // without having looked at this character.
    bool sawAsakaze = false;
    for (const auto& c : dump["characters"]) {
        const std::string id = c["id"];
        // An entry uses its own id as a key: for "ASAKAZE" the fields are c["ASAKAZE"], null here,
        // and c["ASAKAZE_HP"], which is 3.
        EXPECT_TRUE(c[id].is_null()) << id;
        if (id == "ASAKAZE") {
            sawAsakaze = true;
            EXPECT_EQ(c["ASAKAZE_HP"], 3);
        }
    }
    EXPECT_TRUE(sawAsakaze) << run.out;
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
    // 300 frames are 10 s, so the last scripted line at 8.5 s is still carried out. From the
    // middle lane 2 the steps go left to 1, right to 2 and right to 3, the lane expected below;
    // the pause shows as a time scale of 0.
    auto run = RunGame("--data-dir " + dir.path.string() + " --scene MainScene --seed 3 --headless --frames 300 --script " +
                       (dir.path / "bot.txt").string() + " --report");
    ASSERT_EQ(run.status, 0) << run.out;
    auto report = Parsed(run);
    const auto want = engine::Json::parse(R"({"frames": 300, "scene": "MainScene", "status": 2, "lane": 3,
        "lives": 1, "jumps": 0, "height": 0.0, "camera": "R", "invincible": false, "timeScale": 0.0})");
    // Only the keys listed in want are compared, so new fields in the report do not break this
    // test.
    for (const auto& [key, value] : want.items()) {
        ASSERT_TRUE(report.contains(key)) << key << "\n" << run.out;
        // The height is a computed fraction, so it is compared with a tolerance and not for
        // equality.
        if (key == "height")
            EXPECT_NEAR(report[key].get<double>(), 0.0, 1e-3) << run.out;
        else
            EXPECT_EQ(report[key], value) << key << "\n" << run.out;
    }
}

// One jump at 5 s: in the air a few frames later, back on the ground after a second.
TEST(Program, ReportCountsJumpsAndTellsTheHeight) {
    TempDir dir;
    WriteFile(dir.path / "jump.txt", "5.0 swipe up\n");
    struct Case {
        long frames;
        int jumps;
        bool airborne;
    };
    // At 30 frames a second the swipe at 5.0 s falls on frame 150. 140 frames stop before it, 160
    // stop a third of a second into the jump, and 240 stop 3 s after it, when the train is down
    // again but the jump still counts.
    for (Case c : {Case{140, 0, false}, Case{160, 1, true}, Case{240, 1, false}}) {
        auto run = RunGame("--data-dir " + dir.path.string() + " --scene MainScene --seed 3 --headless --frames " +
                           std::to_string(c.frames) + " --script " + (dir.path / "jump.txt").string() + " --report");
        auto report = Parsed(run);
        ASSERT_TRUE(report["height"].is_number()) << run.out;
        EXPECT_EQ(report["jumps"], c.jumps) << c.frames;
        if (c.airborne)
            EXPECT_GT(report["height"].get<double>(), 0.5) << c.frames;
        else
            EXPECT_NEAR(report["height"].get<double>(), 0.0, 1e-3) << c.frames;
    }
}

TEST(Program, AHeadlessRunToShinagawaReportsTheRouteAndSavesTheStation) {
    TempDir dir;
    // 1600 frames are about 53 s of play, and the seed is fixed so that the route and the spawned
    // patterns come out the same on each launch.
    auto run = RunGame("--data-dir " + dir.path.string() + " --scene MainScene --seed 2 --headless --frames 1600 --kill-mode none --report");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto report = Parsed(run);
    const auto want = engine::Json::parse(R"({"status": 5, "stage": 2, "highStage": 2, "mapIndex": 20,
        "setting": "MegaCity", "camera": "Around"})");
    for (const auto& [key, value] : want.items()) EXPECT_EQ(report[key], value) << key << "\n" << run.out;
    ASSERT_TRUE(report["spawned"].is_object()) << run.out;
    EXPECT_TRUE(report["spawned"].contains("MPattern_kurumadome_m3")) << run.out;
    // A second process reads the save, so the station must have reached the disk and not only the
    // memory of the first one.
    auto dump = RunGame("--data-dir " + dir.path.string() + " --dump-save");
    EXPECT_EQ(Parsed(dump)["currentStageNumber"], 2) << dump.out;
}

TEST(Program, ScriptThatCannotBeReadStopsTheProgram) {
    TempDir dir;
    WriteFile(dir.path / "bad.txt", "1 swipe left\n# fine\n2 jump\n");
    struct Case {
        std::filesystem::path script;
        const char* says;
    };
    for (const Case& c : {Case{dir.path / "bad.txt", "line 3: "}, Case{dir.path, "is a folder"},
                          Case{dir.path / "missing.txt", "missing.txt cannot be opened"}}) {
        auto run = RunGame("--data-dir " + dir.path.string() + " --headless --frames 10 --script " + c.script.string(),
                           true);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        // A fault in the text must be reported once and not repeated, while a folder or a missing
        // file must name no line at all.
        EXPECT_EQ(Count(run.out, "line "), std::string(c.says).find("line") == 0 ? 1u : 0u) << run.out;
    }
}

// A "LIFE" level far beyond the price table once froze start-up building hearts; it counts as the top level.
TEST(Program, StoredLevelBeyondTheTableStartsWithTheTopLevel) {
    TempDir dir;
    // 10000 is read as the top level and gives the 5 lives expected below; the scripted run on a
    // fresh save has 1.
    StoreEncrypted(dir.path, {{"HIKARI_HP", 10000}});
    auto report = Parsed(RunGame("--data-dir " + dir.path.string() + " --scene MainScene --headless --frames 5 --report"));
    EXPECT_EQ(report["lives"], 5);
}

// The data folder follows the XDG rules: a relative XDG_DATA_HOME is ignored, and without a usable home the
// program says where it saves.
TEST(Program, DataFolderFromTheEnvironment) {
    TempDir dir;
    const auto home = dir.path / "home";
    const auto work = dir.path / "work";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(work);
    // env -u drops any XDG_DATA_HOME of the machine running the tests, so the result does not
    // depend on it. The cd makes relative paths land in work, where they can be looked for.
    const std::string in = "cd " + work.string() + " && env -u XDG_DATA_HOME";

    // env removes the variable first and then sets it to the relative value. If that value were
    // honoured, the folder work/relative would appear.
    ASSERT_EQ(RunGame("--headless --frames 1", false, in + " XDG_DATA_HOME=relative HOME=" + home.string()).status, 0);
    EXPECT_TRUE(std::filesystem::exists(home / ".local/share/station-dash/prefs.sqlite3"));
    EXPECT_FALSE(std::filesystem::exists(work / "relative"));

    // With HOME gone as well the save goes below the current folder. The program still succeeds,
    // and the errors are merged in because the chosen path has to be named in its output.
    auto run = RunGame("--headless --frames 1", true, in + " -u HOME");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto fallback = work / ".local/share/station-dash";
    EXPECT_TRUE(std::filesystem::exists(fallback / "prefs.sqlite3"));
    EXPECT_NE(run.out.find(fallback.string()), std::string::npos) << run.out;
}

// Zero frames is zero frames, also with a window (whose loop once took 0 as "until the window closes").
TEST(Program, ZeroFramesEndAtOnceWithOrWithoutAWindow) {
    TempDir dir;
    for (const char* mode : {"--headless", ""}) {
        // The empty mode is the launch with a window, which is passed over with a note where
        // DISPLAY is not set.
        if (!*mode && !std::getenv("DISPLAY")) {
            std::cout << "[ note     ] the window case needs a display\n";
            continue;
        }
        // Should the loop never end, timeout stops it after 60 s with exit status 124, so the
        // status check fails and the tests do not hang.
        auto run = RunGame("--data-dir " + dir.path.string() + " " + mode + " --frames 0 --report", false,
                           "timeout 60");
        EXPECT_EQ(run.status, 0) << mode;
        EXPECT_EQ(Parsed(run)["frames"], 0) << mode << run.out;
    }
}

}  // namespace

namespace {

TEST(Program, AutoplayRunReportsTheRunEndFigures) {
    TempDir dir;
    // 200 frames are about 6.7 s, of which the countdown takes 4, so the run is too short to have
    // collected or lost anything. The test is about the figures being present and starting from
    // zero.
    auto run = RunGame("--data-dir " + dir.path.string() + " --scene MainScene --seed 3 --headless --frames 200 --autoplay --report");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto want = engine::Json::parse(R"({"livesLost": 0, "nearMiss": {"nice": 0, "excellent": 0}, "smashed": 0,
        "picked": {"coin": 0, "star": 0, "speed": 0, "switch": 0}, "runCoins": 0, "wallet": 0, "stationsReached": 0})");
    const auto got = Parsed(run);
    // Nested objects are compared whole: a further counter inside "picked" or "nearMiss" would
    // fail here, while a new field at the top level would not.
    for (const auto& [key, value] : want.items()) EXPECT_EQ(got[key], value) << key << "\n" << run.out;
    EXPECT_TRUE(app::ParseCommandLine({"--autoplay"}).options.autoplay);
}

}  // namespace

namespace {

// The bot swipes the same share of the screen whatever its size: with the same seed its run goes as far
// headless on the reference phone as on the screen of a small, a middling or a landscape window (which
// gets a 9:16 frame with bars). The report also tells how well the live camera showed the train.
TEST(Program, AutoplayRunGoesAsFarOnEveryScreenSize) {
    auto distance = [](const std::string& window, engine::Json* report) {
        // A fresh folder for each launch, so that coins or levels saved by one run cannot change
        // the next.
        TempDir dir;
        auto run = RunGame("--data-dir " + dir.path.string() +
                           " --scene MainScene --seed 1 --headless --fixed-step --frames 1200 --autoplay --report " + window);
        EXPECT_EQ(run.status, 0) << run.out;
        const auto got = Parsed(run);
        if (report) *report = got;
        // A report without a distance gives -1, which the check for more than 200 below turns into
        // a failure.
        return got.value("distance", -1.0);
    };
    engine::Json reference;
    const double far = distance("", &reference);
    // Without this check, runs that all ended at once or reported nothing would agree with each
    // other and pass.
    EXPECT_GT(far, 200);
    const auto& view = reference["runnerView"];
    ASSERT_TRUE(view.is_object()) << reference.dump();
    EXPECT_GT(view["frames"].get<int>(), 0);
    // "worst" is the least favourable value of the run, so 1.0 means that the train was never even
    // partly off the screen.
    EXPECT_EQ(view["worst"]["onScreen"].get<double>(), 1.0);
    EXPECT_LE(view["worst"]["occluded"].get<double>(), 0.6);
    // The built-in settings show the banner a few seconds in: the train stays above it all the way.
    EXPECT_TRUE(reference["ads"]["bannerShown"].get<bool>());
    EXPECT_EQ(view["worst"]["bannerCovered"].get<double>(), 0.0);
    for (const char* window : {"--window 360x640", "--window 540x960", "--window 1280x720"}) {
        engine::Json r;
        // Exact equality is meant: seed and time step are fixed, so the window size is the only
        // thing that differs, and a swipe measured in pixels instead of a share of the screen
        // could change the run.
        EXPECT_EQ(distance(window, &r), far) << window;
        EXPECT_NE(r["access"]["input"]["screenScale"], 1.0) << window;
    }
}

}  // namespace

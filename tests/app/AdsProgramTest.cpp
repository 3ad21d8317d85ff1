/*
 * Checks the ad options from the command line down to the report of the real program. RunGame
 * launches the station-dash binary through the shell and collects its exit status, output and
 * error text; the tests then parse the output as JSON. Launches given the same folder share their
 * saved data, so the settings cached by one launch can serve a later one, and the order of
 * launches matters.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace {

struct GameRun {
    // Stays -1 when the program could not be launched or did not exit normally, for instance when
    // a signal ended it.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real program headless; its standard error goes to a file beside the data.
GameRun RunGame(const std::filesystem::path& dir, const std::string& args) {
    const auto errFile = dir / "stderr.txt";
    // The parts are joined without quoting: the shell splits args into separate options, and paths
    // must hold no spaces.
    const std::string cmd = std::string(SD_BINARY_DIR) + "/app/station-dash --headless --data-dir " +
                            (dir / "data").string() + " " + args + " 2>" + errFile.string();
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the program to end and returns a wait status, which has to be unpacked to
    // get the exit code. It comes after the reading loop because it also closes the pipe.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Read only now that the program has ended, so its error text is complete.
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

TEST(AdsCommandLine, NewOptionsAreChecked) {
    for (std::vector<std::string> bad : {std::vector<std::string>{"--ads", "sometimes"}, {"--ads"}, {"--remote-config"}})
        EXPECT_FALSE(app::ParseCommandLine(bad).error.empty()) << bad[0];
    auto ok = app::ParseCommandLine({"--ads", "nofill", "--remote-config", "file:///tmp/x.json"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(ok.options.ads, "nofill");
    EXPECT_EQ(ok.options.remoteConfig, "file:///tmp/x.json");
    EXPECT_EQ(app::ParseCommandLine({}).options.ads, "ok");
}

// Three launches on one device: a remote answer, a refused address, then the address gone (the cache).
TEST(AdsCommandLine, TheReportTellsWhereTheSettingsCameFromAndWhatWasShown) {
    TempDir dir;
    const auto settings = dir.path() / "settings.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(settings) << R"({"AD_Type": "orvoads", "AD_BannerEnabled": true, "AD_InterEnabled": true,
                                   "AD_RewardEnabled": true, "AD_TestMode": true})";
    const std::string url = "file://" + settings.string();

    GameRun first = RunGame(dir.path(), "--frames 120 --report --remote-config " + url);
    ASSERT_EQ(first.status, 0) << first.err;
    auto report = nlohmann::json::parse(first.out);
    // The origin is reported as a number: 2 for the answer just fetched, 0 for the built-in
    // settings in the second launch and 1 for the cache in the third.
    EXPECT_EQ(report["remoteOrigin"], 2);
    EXPECT_EQ(report["adType"], "orvoads");
    EXPECT_EQ(report["adNetworkStarted"], "orvoads");
    EXPECT_EQ(report["consent"], 0);
    EXPECT_EQ(report["ads"]["bannerShown"], true);
    EXPECT_EQ(report["ads"]["interstitialsShown"], 0);
    EXPECT_EQ(report["ads"]["rewardedCompleted"], 0);
    EXPECT_EQ(report["ads"]["rewardedReady"], true) << "the second network's rewarded ad has loaded";
    EXPECT_EQ(report["ads"]["nonPersonalized"], false);
    EXPECT_EQ(report["consentChoice"], "none");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "remote-config.json"));

    // A refused address does not stop the program: it exits with 0 and runs on the built-in
    // settings. The cache left by the first launch is not used either, as the origin is 0 and the
    // type "admob".
    GameRun refused = RunGame(dir.path(), "--frames 120 --report --remote-config http://example.com/settings.json");
    ASSERT_EQ(refused.status, 0);
    report = nlohmann::json::parse(refused.out);
    EXPECT_EQ(report["remoteOrigin"], 0);
    EXPECT_EQ(report["adType"], "admob");
    EXPECT_EQ(report["adNetworkStarted"], "admob");
    EXPECT_NE(refused.err.find("refused --remote-config http://example.com/settings.json"), std::string::npos)
        << refused.err;

    // With the file gone the same address gives no answer. The third launch still starts
    // "orvoads", so the refused launch in between must have left the cache as it was. Its 120
    // frames last 4 s, enough for the 3-second wait that a cached answer does not shorten.
    std::filesystem::remove(settings);
    GameRun cached = RunGame(dir.path(), "--frames 120 --report --ads nofill --remote-config " + url);
    ASSERT_EQ(cached.status, 0);
    report = nlohmann::json::parse(cached.out);
    EXPECT_EQ(report["remoteOrigin"], 1);
    EXPECT_EQ(report["adNetworkStarted"], "orvoads");
    EXPECT_EQ(report["ads"]["bannerShown"], false);  // nothing to fill it
}

TEST(AdsCommandLine, WithoutAnAddressTheBuiltInSettingsStartTheFirstNetwork) {
    TempDir dir;
    GameRun run = RunGame(dir.path(), "--frames 60 --report");
    ASSERT_EQ(run.status, 0);
    auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["remoteOrigin"], 0);
    EXPECT_EQ(report["adNetworkStarted"], nullptr);  // 2 s: the 3-second wait is still on
    // 100 frames are about 3.3 s, just past the wait.
    run = RunGame(dir.path(), "--frames 100 --report");
    report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["adNetworkStarted"], "admob");
    EXPECT_EQ(report["ads"]["bannerShown"], true);
}

}  // namespace

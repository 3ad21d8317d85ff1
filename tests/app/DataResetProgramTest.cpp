#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// The real program on the title, headless, with a script and remote settings that allow the debug panel.
engine::Json Report(const TempDir& dir, const std::string& script, int frames) {
    const auto scriptFile = dir.path() / "script.txt";
    std::ofstream(scriptFile) << script;
    const auto settings = dir.path() / "settings.json";
    std::ofstream(settings) << R"({"AD_Type": "admob", "AD_RewardEnabled": true, "AD_InterEnabled": true,
                                   "AD_InterRate": 3, "AD_BannerEnabled": true, "DEBUG_PanelOn": true})";
    const std::string cmd = std::string(SD_BINARY_DIR) + "/app/station-dash --headless --seed 5 --frames " +
                            std::to_string(frames) + " --data-dir " + (dir.path() / "data").string() + " --script " +
                            scriptFile.string() + " --remote-config file://" + settings.string() + " --report 2>/dev/null";
    auto j = engine::Json::parse(Output(cmd), nullptr, false);
    return j.is_discarded() ? engine::Json::object() : j;
}

// A played install: progress, a ranking, the cached settings, device identifiers, a consent answer, a moved
// aside save, replays; and a file that is not the game's. DELETE ALL DATA leaves only that one, and the
// title goes on as on a fresh install.
TEST(DataResetProgram, DeleteAllDataRemovesEveryFileOfOursFromAPopulatedFolder) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    auto first = Report(dir, "0.5 tap-on dailyRewardBtn\n", 45);
    ASSERT_EQ(first["scene"], "TitleScene") << first.dump();
    ASSERT_GT(first["coins"].get<int>(), 0);
    std::ofstream(data / "consent.json") << R"({"choice": "refuse"})" << "\n";
    std::ofstream(data / "prefs.sqlite3.corrupt-20240501T090000Z") << "damaged\n";
    std::ofstream(data / "notes.txt") << "the player's own\n";
    fs::create_directories(data / "gl-programs");  // a windowed start's program cache
    std::ofstream(data / "gl-programs" / "0123abcd.bin") << "program\n";
    for (const char* ours : {"prefs.sqlite3", "remote-config.json", "device-ids.json", "consent.json", "replays"})
        ASSERT_TRUE(fs::exists(data / ours)) << ours;

    std::string script;
    for (int i = 0; i < 10; ++i) script += std::to_string(0.3 + 0.1 * i) + " tap-on TitleLogo\n";
    script += "1.6 tap-on DebugResetButton\n";
    auto after = Report(dir, script, 75);
    ASSERT_EQ(after["scene"], "TitleScene") << after.dump();
    EXPECT_EQ(after["panel"], "menu") << "the title started again";
    EXPECT_EQ(after["coins"], 0);
    EXPECT_TRUE(after["dailyReward"]["next"].is_null());
    EXPECT_EQ(after["consent"], 0);
    EXPECT_EQ(after["consentChoice"], "none");

    for (const char* ours : {"remote-config.json", "device-ids.json", "consent.json", "replays",
                             "prefs.sqlite3.corrupt-20240501T090000Z", "prefs.sqlite3-journal", "gl-programs"})
        EXPECT_FALSE(fs::exists(data / ours)) << ours;
    EXPECT_TRUE(fs::exists(data / "notes.txt"));
    // The save the program wrote on the way out holds nothing of the old progress.
    auto dump = engine::Json::parse(
        Output(std::string(SD_BINARY_DIR) + "/app/station-dash --dump-save --data-dir " + data.string() + " 2>/dev/null"),
        nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    for (const char* key : {"COINS", "highStageNumber", "POMRAL_NEXT_DAILY_REWARD_TIME", "CURRENT_CHARACTER"})
        EXPECT_TRUE(dump[key].is_null()) << key << ": " << dump.dump();
}

}  // namespace

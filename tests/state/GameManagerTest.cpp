/*
 * Checks how the game's progress, score history and version pass between GameManager's static
 * members and the preferences store, and what start-up sets and how an age is counted. A test
 * fills either the statics or the store, calls load, save or start-up, then compares the other
 * side. Because the statics outlive a test, the fixture resets them and gives each test a store in
 * its own directory. Values written through MyCrptPlayerPrefs take the encrypted path that loading
 * expects, while writes straight to Preferences bypass it to imitate damage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "state/Crypto.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace {

using MyGame::GameManager;
using MyGame::ScoreList;

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        // Start-up can switch logging off for the whole process, so it is switched on again here;
        // otherwise the messages a test counts might not reach the sink.
        engine::Debug::enabled = true;
        // The sink holds this fixture's address, so TearDown has to remove it before the fixture
        // is destroyed.
        engine::Debug::SetSink([this](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
        OpenStore();
    }
    void TearDown() override {
        // The store is closed while its directory still exists, since dir is only destroyed with
        // the fixture, after TearDown.
        engine::Preferences::Close();
        GameManager::ResetState();
        engine::Debug::ResetSink();
        engine::Debug::enabled = true;
        engine::Application::Reset();
    }
    // A failed ASSERT leaves only this helper; the caller carries on, with the test already marked
    // as failed.
    void OpenStore() { ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3")); }
    // Back to what a new process finds on disk.
    void Restart() {
        // The statics are cleared between closing and reopening the same file, so whatever a later
        // load finds can only have come from disk.
        engine::Preferences::Close();
        GameManager::ResetState();
        OpenStore();
    }
    // Keeps the list's current order, so comparing the result checks the sorting as well as the
    // values.
    static std::vector<std::int32_t> Scores() {
        std::vector<std::int32_t> out;
        for (const auto& e : GameManager::scoreLists) out.push_back(e.score);
        return out;
    }

    TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(GameManagerTest, FreshInstallLoadsTheStartingProgress) {
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::version_saved, "");
    EXPECT_EQ(GameManager::high_score, 0);
    EXPECT_EQ(GameManager::currentStageNumber, 1);
    EXPECT_EQ(GameManager::highStageNumber, 1);
    EXPECT_EQ(GameManager::firstBonusGetted, 0);
    EXPECT_TRUE(GameManager::scoreLists.empty());
    EXPECT_FALSE(engine::Preferences::HasKey("VERSION"));  // reading writes nothing back
}

// Stored stage numbers are kept on the line: the next-station lookup adds 1 to them.
TEST_F(GameManagerTest, StoredStagesLoadWithinTheLine) {
    struct Case {
        std::int32_t stored, loaded;
    };
    // Values are clamped to 1..17: 18 becomes 17 and -3 becomes 1. The largest int matters because
    // adding 1 to it would overflow. The smallest is written as a subtraction because 2147483648
    // does not fit an int literal.
    const Case cases[] = {{0, 1}, {1, 1}, {9, 9}, {17, 17}, {18, 17}, {-3, 1}, {2147483647, 17}, {-2147483647 - 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MyCrptPlayerPrefs::SetInt("CURRENT_STAGE_NUM", c.stored);
        MyCrptPlayerPrefs::SetInt("HIGH_STAGE_NUM", c.stored);
        GameManager::LoadGameData();
        EXPECT_EQ(GameManager::currentStageNumber, c.loaded);
        EXPECT_EQ(GameManager::highStageNumber, c.loaded);
    }
}

TEST_F(GameManagerTest, ScoreListTextIsReadPieceByPiece) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<ScoreList> want;  // in loaded (sorted) order
    };
    // Commas separate entries and colons separate fields: a number, the score, the date. A bad
    // entry is dropped alone and its neighbours still load, so of the five in the non-decimal case
    // only 2:9:e remains. 2147483648 is one past the int32 range, while -2147483648 just fits.
    const Case cases[] = {
        {"empty history", "", {}},
        {"one entry", "1:100:2024/05/01", {{1, 100, "2024/05/01"}}},
        {"sorted by score", "1:5:a,2:50:b,3:20:c", {{2, 50, "b"}, {3, 20, "c"}, {1, 5, "a"}}},
        {"empty pieces skipped", ",1:5:a,,2:6:b,", {{2, 6, "b"}, {1, 5, "a"}}},
        {"empty first field skipped", ":5:a,2:6:b", {{2, 6, "b"}}},
        {"empty date kept", "1:5:", {{1, 5, ""}}},
        {"too few fields skipped", "1:5,2,3:7:c", {{3, 7, "c"}}},
        {"non-decimal numbers skipped", "x:5:a,1:5e2:b,1: 5:c,1:5.0:d,2:9:e", {{2, 9, "e"}}},
        {"out of range skipped", "1:2147483648:a,2147483647:-2147483648:b", {{2147483647, -2147483647 - 1, "b"}}},
        {"extra fields: third is the date", "1:5:12:30", {{1, 5, "12"}}},
        {"negative numbers", "-1:-5:a", {{-1, -5, "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCrptPlayerPrefs::SetString("SCORE_LIST", c.text);
        GameManager::LoadGameData();
        // Nothing is cleared between cases, so this also proves that each load replaces the list
        // instead of adding to it.
        EXPECT_EQ(GameManager::scoreLists, c.want);
    }
}

TEST_F(GameManagerTest, SaveKeepsTheThirtyHighestScores) {
    // append, not "d" + ...: GCC 12 at -O3 reports a false overlap in operator+ here.
    for (int i = 1; i <= 31; ++i)
        GameManager::scoreLists.push_back({i, i * 10, std::string("d").append(std::to_string(i))});
    GameManager::SaveGameData();
    // Saving sorts the list in memory, highest first, but the limit of thirty applies only to what
    // is stored.
    ASSERT_EQ(GameManager::scoreLists.size(), 31u);  // memory keeps them all, sorted
    EXPECT_EQ(GameManager::scoreLists.front().score, 310);
    EXPECT_EQ(GameManager::scoreLists.back().score, 10);

    Restart();
    GameManager::LoadGameData();
    ASSERT_EQ(GameManager::scoreLists.size(), 30u);
    EXPECT_EQ(GameManager::scoreLists.front(), (ScoreList{31, 310, "d31"}));
    // Scores ran from 10 to 310, so the one entry cut is the 10 and the lowest left is 20.
    EXPECT_EQ(GameManager::scoreLists.back(), (ScoreList{2, 20, "d2"}));
}

TEST_F(GameManagerTest, SavedProgressComesBackAfterARestart) {
    GameManager::high_score = 12345;
    GameManager::currentStageNumber = 7;
    GameManager::highStageNumber = 9;
    GameManager::firstBonusGetted = 1;
    GameManager::scoreLists = {{1, 30, "a"}, {2, 90, "b"}, {3, 60, "東京"}};
    GameManager::SaveGameData();

    Restart();
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::version_saved, "1.0.11");
    EXPECT_EQ(GameManager::high_score, 12345);
    EXPECT_EQ(GameManager::currentStageNumber, 7);
    EXPECT_EQ(GameManager::highStageNumber, 9);
    EXPECT_EQ(GameManager::firstBonusGetted, 1);
    EXPECT_EQ(Scores(), (std::vector<std::int32_t>{90, 60, 30}));
    // The entry with 60 was added last and sits second after sorting; its date also shows that
    // multi-byte text survives the round trip.
    EXPECT_EQ(GameManager::scoreLists[1].playDate, "東京");
    // Every saved value is encrypted text; DUMMY is the empty text.
    EXPECT_EQ(engine::Preferences::GetString("DUMMY").size(), 24u);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("SCORE_LIST"), "2:90:b,3:60:東京,1:30:a");
}

TEST_F(GameManagerTest, VersionIsRewrittenWhateverWasLoaded) {
    MyCrptPlayerPrefs::SetString("VERSION", "0.9.0");
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::version_saved, "0.9.0");
    GameManager::SaveGameData();
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("VERSION"), "1.0.11");
    // Saving leaves version_saved alone, so it still tells which version wrote the data that was
    // loaded.
    EXPECT_EQ(GameManager::version_saved, "0.9.0");
}

TEST_F(GameManagerTest, DamagedValuesLoadAsAFreshStart) {
    engine::Preferences::SetString("HIGH_SCORE", "garbage");
    engine::Preferences::SetString("CURRENT_STAGE_NUM", "QhgKsnJQ");
    engine::Preferences::SetString("SCORE_LIST", "%%%");
    engine::Preferences::SetInt("HIGH_STAGE_NUM", 5);  // plain, not encrypted
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::high_score, 0);
    EXPECT_EQ(GameManager::currentStageNumber, 1);
    EXPECT_EQ(GameManager::highStageNumber, 1);
    EXPECT_TRUE(GameManager::scoreLists.empty());
    // The count is exact: HIGH_STAGE_NUM, stored as a plain integer, falls back to 1 without
    // logging a line.
    ASSERT_EQ(logged.size(), 3u);  // one line per value that failed to decrypt, naming its key
    for (const char* key : {"\"HIGH_SCORE\"", "\"CURRENT_STAGE_NUM\"", "\"SCORE_LIST\""})
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const auto& l) { return l.find(key) != l.npos; }))
            << key;
}

TEST_F(GameManagerTest, StartUpRunsEveryStep) {
    MyCrptPlayerPrefs::SetInt("CURRENT_STAGE_NUM", 4);
    engine::Application::systemLanguage = engine::SystemLanguage::Korean;
    GameManager::realAge = 30;
    GameManager::InitializeBeforeSceneLoad();
    EXPECT_TRUE(Crypto::Inited());
    EXPECT_EQ(GameManager::currentStageNumber, 4);
    EXPECT_EQ(MyGame::SettingsManager::systemLanguage, engine::SystemLanguage::Korean);
    EXPECT_EQ(TextManager::Get(TextManager::KEY::FOG), "Heavy Fog!");
    EXPECT_EQ(StageInfoManager::Instance().stageMapList.size(), 934u);
    EXPECT_FALSE(engine::Debug::enabled);
    // The 30 set before start-up must not survive it.
    EXPECT_EQ(GameManager::realAge, 0);
}

TEST_F(GameManagerTest, VerboseStartUpKeepsLogging) {
    // Has to be set before start-up, which otherwise turns logging off.
    GameManager::keepLogging = true;
    GameManager::InitializeBeforeSceneLoad();
    EXPECT_TRUE(engine::Debug::enabled);
}

TEST_F(GameManagerTest, RealAgeCountsWhole365DayYears) {
    using namespace std::chrono;
    struct Case {
        std::int32_t ageInput, ageInYMD;
        year_month_day today;
        std::int32_t want;
    };
    // The age is the whole days since birth divided by 365, rounded down, plus ageInput:
    // 2010-06-15 to 2020-06-15 is 3653 days, giving 10, and 3 more makes 13. Without a valid birth
    // date the result is 0, even when ageInput is 20.
    const Case cases[] = {
        {20, 0, 2024y / 1 / 1, 0},           // no birth date
        {0, 20000101, 2020y / 1 / 1, 20},    // 7305 days
        {0, 20000101, 2019y / 12 / 26, 19},  // 7299 days
        {0, 20000101, 2019y / 12 / 27, 20},  // 7300 days: leap days bring the 20th year early
        {3, 20100615, 2020y / 6 / 15, 13},   //
        {0, 20001340, 2020y / 1 / 1, 0},     // not a date
        {0, 20230229, 2024y / 1 / 1, 0},     //
    };
    for (const auto& c : cases) {
        GameManager::ageInput = c.ageInput;
        GameManager::ageInYMD = c.ageInYMD;
        // The day is passed in, so the results do not depend on the clock.
        EXPECT_EQ(GameManager::GetRealAge(sys_days(c.today)), c.want) << c.ageInYMD;
    }
}

}  // namespace

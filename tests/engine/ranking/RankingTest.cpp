/*
 * Checks the local score boards and the static entry point that hands out a ranking service. A
 * shared fixture resets process state and closes the preferences before each test, so a test that
 * wants boards on disk has to open the save file itself, and the others keep them in memory.
 * Scores go in through SendScore and are read back through Top, through the text of the ranking
 * window, or through a substitute service.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/ranking/Ranking.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using engine::ranking::LocalRanking;
using engine::ranking::Ranking;
using engine::ranking::RankingEntry;

struct RankingTest : ::testing::Test {
    engine::Engine eng;
    TempDir dir;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();
        engine::Debug::enabled = false;
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the store lets go of the
        // file before the temporary directory goes away.
        engine::Preferences::Close();
        engine::Debug::enabled = true;
    }
    std::filesystem::path File() const { return dir.path() / engine::Preferences::kFileName; }
    // Drops the current service and returns a new local one with a fixed date, which stands in for
    // a restart. The lambda keeps the pointer and not a copy of the text, so the argument must
    // outlive the service; string literals do.
    LocalRanking& Fresh(const char* date) {
        Ranking::Reset();
        auto& r = Ranking::Local();
        r.dateText = [date] { return std::string(date); };
        return r;
    }
};

// Boards live in the save file beside the preferences: they are there after a restart, and the preference
// store still opens the file and keeps its own values.
TEST_F(RankingTest, BoardsSurviveARestartInTheSaveFile) {
    ASSERT_TRUE(engine::Preferences::Open(File()));
    engine::Preferences::SetInt("COINS", 5);
    ASSERT_TRUE(engine::Preferences::Save());
    auto& r = Fresh("2024/05/01");
    r.SendScore(120, 1);
    r.SendScore(300, 1);
    r.SendScore(300, 1);  // already on the board
    r.SendScore(7, 0);
    engine::Preferences::Close();

    ASSERT_TRUE(engine::Preferences::Open(File()));
    EXPECT_EQ(engine::Preferences::GetInt("COINS"), 5);
    auto& again = Fresh("2024/05/02");
    // The repeated 300 takes one place, and both entries keep the day they were sent although the
    // new service now reports 2024/05/02.
    EXPECT_EQ(again.Top(1, 10), (std::vector<RankingEntry>{{300, "2024/05/01"}, {120, "2024/05/01"}}));
    EXPECT_EQ(again.Top(0, 10), (std::vector<RankingEntry>{{7, "2024/05/01"}}));
    EXPECT_EQ(again.Top(1, 1).size(), 1u);
    // Deleting the preferences leaves the boards.
    engine::Preferences::DeleteAll();
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(again.Top(1, 10).size(), 2u);
}

TEST_F(RankingTest, WithoutASaveFileBoardsLiveInMemory) {
    auto& r = Fresh("2024/05/01");
    // Scores 0 to 149 overfill the board, so the best hundred, 149 down to 50, remain. An accepted
    // infinity would show up at the front instead of 149.
    for (int i = 0; i < 150; ++i) r.SendScore(i, 2);
    r.SendScore(std::numeric_limits<double>::quiet_NaN(), 2);
    r.SendScore(std::numeric_limits<double>::infinity(), 2);
    const auto top = r.Top(2, 1000);
    ASSERT_EQ(top.size(), LocalRanking::kKeptPerBoard);
    EXPECT_EQ(top.front().score, 149);
    EXPECT_EQ(top.back().score, 50);
    EXPECT_TRUE(r.Top(3, 10).empty());
}

TEST_F(RankingTest, BoardsInTheFileKeepTheBestHundred) {
    ASSERT_TRUE(engine::Preferences::Open(File()));
    auto& r = Fresh("2024/05/01");
    for (int i = 0; i < 110; ++i) r.SendScore(i, 1);
    const auto top = r.Top(1, 1000);
    ASSERT_EQ(top.size(), LocalRanking::kKeptPerBoard);
    // Of 0 to 109 the lowest ten, 0 to 9, are dropped, which leaves 10 at the bottom.
    EXPECT_EQ(top.back().score, 10);
}

TEST_F(RankingTest, WindowShowsTheBestScoresWithDatesAndCloses) {
    auto& r = Fresh("2024/05/03");
    r.SendScore(1500, 1);
    r.SendScore(900, 1);
    r.ShowRanking(1);
    ASSERT_TRUE(r.windowOpen());
    engine::GameObject* window = engine::GameObject::Find("RankingWindow");
    ASSERT_NE(window, nullptr);
    auto text = [&](const char* path) {
        engine::Transform* t = window->transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::ui::Text>()->text : std::string("<none>");
    };
    EXPECT_EQ(text("Panel/Row1/Score"), "1500");
    EXPECT_EQ(text("Panel/Row1/Date"), "2024/05/03");
    EXPECT_EQ(text("Panel/Row2/Score"), "900");
    EXPECT_EQ(text("Panel/Row3/Score"), "<none>");
    window->transform().Find("Panel/CloseButton")->gameObject().GetComponent<engine::ui::Button>()->Press();
    // One frame runs between the press and the checks, so the removal may wait for the frame to be
    // processed.
    eng.Step(1.0 / 30);
    EXPECT_FALSE(r.windowOpen());
    EXPECT_EQ(engine::GameObject::Find("RankingWindow"), nullptr);
}

// Another service can stand in for the local one.
TEST_F(RankingTest, InstalledServiceTakesTheCalls) {
    struct Recorder : engine::ranking::RankingService {
        std::vector<std::pair<double, int>> sent;
        // Starts at -1 so that a call for board 1 can be told from no call.
        int shown = -1;
        void SendScore(double s, int b) override { sent.push_back({s, b}); }
        void ShowRanking(int b) override { shown = b; }
    };
    auto rec = std::make_shared<Recorder>();
    Ranking::Install(rec);
    Ranking::Get().SendScore(12, 1);
    Ranking::Get().ShowRanking(1);
    EXPECT_EQ(rec->sent, (std::vector<std::pair<double, int>>{{12, 1}}));
    EXPECT_EQ(rec->shown, 1);
    // The local board stays empty, which shows the score went to the installed service alone.
    EXPECT_TRUE(Ranking::Local().Top(1, 10).empty());
}

}  // namespace

/*
 * Checks the results panel and the score history behind it, inside the loaded title scene. Tests
 * fill the history directly or through finished runs, step a frame, open the panel and compare its
 * rows, tab marks and ranking boards with what was stored. The history lives in static members of
 * GameManager, so it is filled before the panel opens and builds its rows. The last test also
 * takes it through a save, a reset and a load.
 */
#include "engine/ranking/Ranking.h"
#include "menus/PanelResultManager.h"
#include "state/ScoreHistory.h"
#include "TitleFixture.h"

namespace sdtest {
namespace {

using MyGame::GameManager;
using MyGame::PanelResultManager;

struct ResultsTest : TitleFixture {
    PanelResultManager* results = nullptr;

    // The scene has to be stepped first, so the tests run a frame before calling this. The panel
    // is looked up under OtherUI once that has been shown.
    void Open() {
        ui->ShowOtherUI();
        results = ui->OtherUI->GetComponentInChildren<PanelResultManager>();
        ASSERT_NE(results, nullptr);
    }
    // The defaulted comparison lets a whole list of rows be checked at once, order included.
    struct Row {
        std::string no, score, date;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> Rows() {
        std::vector<Row> out;
        for (engine::Transform* r : results->contents->transform().children())
            out.push_back(
                {TextAt(&r->gameObject(), "No"), TextAt(&r->gameObject(), "Score"), TextAt(&r->gameObject(), "Date")});
        return out;
    }
    // The mark is switched through its image component, so the component's enabled flag is read
    // and not the object's active flag.
    bool UnderBar(const engine::Ref<engine::GameObject>& tab) {
        return Child(tab.get(), "UnderBar")->GetComponent<engine::ui::Image>()->enabled();
    }
};

// The stored numbers are 7, 8 and 9 but the panel shows places: the 300 held as number 8 comes out
// as row 1.
TEST_F(ResultsTest, RowsFollowTheScoresNotTheStoredNumbers) {
    GameManager::scoreLists = {{7, 120, "2024/04/01"}, {8, 300, "2024/04/02"}, {9, 50, "2024/04/03"}};
    GameManager::SaveGameData();  // sorts the history, as loading does
    // The high score is a field of its own, apart from the list, and is set by hand here.
    GameManager::high_score = 300;
    Frames(1);
    Open();
    EXPECT_EQ(TextAt(results->panelResult.get(), "UpperPanel/HighScore"), "300");
    EXPECT_EQ(Rows(),
              (std::vector<Row>{{"1", "300", "2024/04/02"}, {"2", "120", "2024/04/01"}, {"3", "50", "2024/04/03"}}));
    EXPECT_EQ(results->tabSelected, 1);
}

TEST_F(ResultsTest, EmptyHistoryShowsThePlaceholderRow) {
    Frames(1);
    Open();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "-------", "----/--/--"}}));
    EXPECT_EQ(TextAt(results->panelResult.get(), "UpperPanel/HighScore"), "0");
}

TEST_F(ResultsTest, TabsSwitchTwiceLeaveOneSetOfRows) {
    GameManager::scoreLists = {{1, 10, "a"}, {2, 20, "b"}};
    Frames(1);
    Open();
    results->OnTabClick(2);
    // No frame has run since the click, so the old rows must leave the parent within the call
    // itself. Otherwise the repeated clicks below would leave four rows or more in place of two.
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(UnderBar(results->tab1));
    EXPECT_TRUE(UnderBar(results->tab2));
    EXPECT_EQ(results->tab2->GetComponent<engine::ui::Image>()->color, engine::Color::White());
    results->OnTabClick(1);
    results->OnTabClick(2);
    results->OnTabClick(1);
    results->OnTabClick(1);  // twice in one frame
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_TRUE(UnderBar(results->tab1));
    EXPECT_FALSE(UnderBar(results->tab2));
    EXPECT_NE(results->tab2->GetComponent<engine::ui::Image>()->color, engine::Color::White());
    // Any other index clears the rows and leaves the marks.
    results->OnTabClick(5);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(results->tabSelected, 5);
    EXPECT_TRUE(UnderBar(results->tab1));
}

TEST_F(ResultsTest, RankingButtonSendsTheHighScoreToBoardOneFromTheFirstTab) {
    GameManager::high_score = 4321;
    Frames(1);
    Open();
    auto& boards = engine::ranking::Ranking::Local();
    // The log keeps earlier sounds too, so the test compares against a count taken beforehand.
    const size_t opens = Log().Count({engine::AudioEvent::Play, "SE/button"});
    results->OnTabClick(2);
    results->OnRankingDsp();
    EXPECT_EQ(Log().Count({engine::AudioEvent::Play, "SE/button"}), opens + 1);
    // From the second tab the button still makes its sound, but no score is sent and no window
    // opens.
    EXPECT_TRUE(boards.Top(1, 10).empty());
    EXPECT_FALSE(boards.windowOpen());

    results->OnRankingDspGO();  // back to the first tab, then as the button
    EXPECT_EQ(results->tabSelected, 1);
    ASSERT_EQ(boards.Top(1, 10).size(), 1u);
    EXPECT_EQ(boards.Top(1, 10)[0].score, 4321);
    EXPECT_TRUE(boards.windowOpen());
    EXPECT_EQ(boards.windowBoard(), 1);

    // In this release mode the same call from the second tab does send the score, and to board 0
    // in place of board 1.
    GameManager::releaseMode = MyGame::ReleaseMode::u1w;
    results->OnTabClick(2);
    results->OnRankingDsp();
    EXPECT_EQ(boards.Top(0, 10).size(), 1u);
    EXPECT_EQ(boards.windowBoard(), 0);
}

// The end of a run writes the history the panel reads: the date reads back through the saved list.
TEST_F(ResultsTest, RunScoresReachTheHistoryAndTheHighScore) {
    using namespace std::chrono;
    const auto may2 = sys_days{year{2024} / 5 / 2} + hours{12};
    MyGame::ScoreHistory::AddRunScore(120.5, may2);  // rounds half to even: 120
    MyGame::ScoreHistory::AddRunScore(300.4, may2);
    MyGame::ScoreHistory::AddRunScore(-3, may2);
    EXPECT_EQ(GameManager::high_score, 300);
    ASSERT_EQ(GameManager::scoreLists.size(), 3u);
    const std::string date = GameManager::scoreLists[0].playDate;
    EXPECT_EQ(date.find_first_of(":,"), std::string::npos) << date;
    EXPECT_EQ(date.size(), 10u) << date;

    // Drops the lists held in memory, so that what is checked next can come from the saved data
    // alone.
    GameManager::ResetState();
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::high_score, 300);
    ASSERT_EQ(GameManager::scoreLists.size(), 3u);
    EXPECT_EQ(GameManager::scoreLists[0].score, 300);
    EXPECT_EQ(GameManager::scoreLists[1].score, 120);
    // The run of -3 was stored as 0.
    EXPECT_EQ(GameManager::scoreLists[2].score, 0);
    EXPECT_EQ(GameManager::scoreLists[0].playDate, date);
    // Entries are numbered on from the highest number held.
    EXPECT_EQ(GameManager::scoreLists[0].no, 2);
    MyGame::ScoreHistory::AddRunScore(10, may2);
    // The new 10 sorts in between 120 and 0, and takes number 4, one above the highest held.
    EXPECT_EQ(GameManager::scoreLists[2].score, 10);
    EXPECT_EQ(GameManager::scoreLists[2].no, 4);

    Frames(1);
    Open();
    EXPECT_EQ(Rows().front().score, "300");
}

}  // namespace
}  // namespace sdtest

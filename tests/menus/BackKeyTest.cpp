#include "TitleFixture.h"
#include "ads/AdRouting.h"
#include "engine/ads/Consent.h"
#include "engine/input/BackButton.h"
#include "engine/ranking/Ranking.h"
#include "engine/render/QualitySettings.h"
#include "widgets/AlertViewController.h"
#include "menus/RateGame.h"

namespace sdtest {
namespace {

// The back button on the title (Escape; a phone's back and the browser's arrive as it).
struct TitleBack : TitleFixture {
    // For the table's openers.
    using TitleFixture::Config;
    using TitleFixture::Frames;
    using TitleFixture::TapOn;
    using TitleFixture::ui;

    void Back() {
        auto& input = engine::ScriptedInput::Get();
        input.KeyPress(input.frame(), engine::Key::Escape);
        Frames(2);
    }
    bool RateWindowOpen() { return Active(Child(ui->mainCanvas.get(), "RateWindow")); }
    static bool Active(engine::GameObject* g) { return g && g->activeSelf(); }
    using TitleFixture::Active;
    static bool Quit() { return engine::Application::quitRequested(); }
    static int Alerts() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<AlertViewController>().size());
    }
    // The menu is there and answers: its settings button opens the settings.
    void ExpectUsableMenu() {
        EXPECT_STREQ(ui->OpenPanelName(), "menu");
        EXPECT_TRUE(Active(ui->menuButtons));
        EXPECT_TRUE(Active(ui->titleObject));
        EXPECT_FALSE(RateWindowOpen());
        EXPECT_FALSE(Quit());
        ASSERT_TRUE(TapOn("SettingsButton"));
        EXPECT_STREQ(ui->OpenPanelName(), "settings");
    }
};

struct PanelCase {
    const char* name;  // as OpenPanelName says it
    void (*open)(TitleBack&);
    void (*closed)(TitleBack&) = nullptr;  // what else holds once back has closed it
};

class EveryPanel : public TitleBack, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryPanel, BackClosesItAndTheMenuAnswers) {
    const PanelCase& c = GetParam();
    Frames(1);
    const float shadows = engine::QualitySettings::shadowDistance();
    c.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_STREQ(ui->OpenPanelName(), c.name);
    engine::GameObject* panel = ui->panels().Top();
    ASSERT_NE(panel, nullptr);
    Back();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::QualitySettings::shadowDistance(), shadows);
    if (c.closed) c.closed(*this);
    ExpectUsableMenu();
}

INSTANTIATE_TEST_SUITE_P(
    Title, EveryPanel,
    ::testing::Values(
        // Back keeps the current station, as the panel's back button does.
        PanelCase{"stageSelect",
                  [](TitleBack& t) {
                      ASSERT_TRUE(t.TapOn("StageSelectButton"));
                      MyGame::GameManager::selectingStageNumber = 2;
                  },
                  [](TitleBack&) { EXPECT_EQ(MyGame::GameManager::currentStageNumber, 1); }},
        PanelCase{"characters", [](TitleBack& t) { ASSERT_TRUE(t.TapOn("CharacterButton")); }},
        PanelCase{"results", [](TitleBack& t) { ASSERT_TRUE(t.TapOn("ResultsButton")); }},
        PanelCase{"settings", [](TitleBack& t) { ASSERT_TRUE(t.TapOn("SettingsButton")); }},
        PanelCase{"info", [](TitleBack& t) { ASSERT_TRUE(t.TapOn("InfoButton")); }},
        PanelCase{"store", [](TitleBack& t) { t.ui->ShowStoreUI(); }},
        PanelCase{"share", [](TitleBack& t) { t.ui->ShowShareUI(); }},
        PanelCase{"debug",
                  [](TitleBack& t) {
                      t.Config().DEBUG_PanelOn = true;
                      for (int i = 0; i < Pomral::TitleUIManager::kDebugPresses; ++i) ASSERT_TRUE(t.TapOn("TitleLogo"));
                  },
                  [](TitleBack& t) { EXPECT_EQ(t.ui->debugCnt, 0); }},
        PanelCase{"reward",
                  [](TitleBack& t) {
                      ASSERT_TRUE(t.TapOn("dailyRewardBtn"));
                      t.Frames(40);  // the amount counted up
                  }}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// A page and a dialog over a panel go first, one press each; on the bare title back asks to leave, as the
// quit control does, and a second press leaves.
TEST_F(TitleBack, NestedPanelsCloseOneAtATime) {
    Frames(1);
    ASSERT_TRUE(TapOn("SettingsButton"));
    ASSERT_TRUE(TapOn("AccessibilityButton"));
    ASSERT_STREQ(ui->OpenPanelName(), "access");
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "settings");
    EXPECT_FALSE(Active(ui->accessUI));
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "menu");
    EXPECT_FALSE(RateWindowOpen());

    ASSERT_TRUE(TapOn("ResultsButton"));
    ASSERT_TRUE(TapOn("RankingButton"));
    auto& ranking = engine::ranking::Ranking::Local();
    ASSERT_TRUE(ranking.windowOpen());
    Back();
    EXPECT_FALSE(ranking.windowOpen());
    EXPECT_STREQ(ui->OpenPanelName(), "results");
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "menu");

    // The level-up question over the carousel: back is its cancel, which buys nothing.
    auto* registry = Pomral::CharacterManager::Instance();
    ASSERT_NE(registry, nullptr);
    Pomral::CoinManager::Instance()->AddCoins(5000);
    ASSERT_TRUE(TapOn("CharacterButton"));
    auto levelUp = [this] {
        engine::GameObject* b = Child(ui->characterSelectionUI.get(), "AbilityHP/button");
        ASSERT_TRUE(b && b->activeInHierarchy());
        b->GetComponent<engine::ui::Button>()->Press();
        Frames(1);
    };
    levelUp();
    ASSERT_EQ(Alerts(), 1);
    const std::int32_t coins = Coins();
    Back();
    EXPECT_EQ(Alerts(), 0);
    EXPECT_EQ(Coins(), coins);
    EXPECT_STREQ(ui->OpenPanelName(), "characters");
    levelUp();  // the carousel takes the question again
    EXPECT_EQ(Alerts(), 1);
    Back();
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "menu");

    Back();
    EXPECT_TRUE(RateWindowOpen());
    EXPECT_FALSE(Quit());
    Back();
    EXPECT_TRUE(Quit());
}

// Presses in quick succession, one a frame apart, close one panel each and no more.
TEST_F(TitleBack, QuickPressesCloseOneEach) {
    Frames(1);
    ASSERT_TRUE(TapOn("SettingsButton"));
    ASSERT_TRUE(TapOn("AccessibilityButton"));
    auto& input = engine::ScriptedInput::Get();
    const int f = input.frame();
    input.KeyDown(f, engine::Key::Escape);
    input.KeyUp(f + 1, engine::Key::Escape);
    input.KeyDown(f + 2, engine::Key::Escape);
    input.KeyUp(f + 3, engine::Key::Escape);
    Frames(6);
    EXPECT_STREQ(ui->OpenPanelName(), "menu");
    EXPECT_FALSE(RateWindowOpen());
    EXPECT_EQ(engine::BackButton::Get().presses(), 2);
}

// The language switch loads the title again on the page it was on: the old title's panels are gone, and one
// press closes one panel of the new one.
TEST_F(TitleBack, AfterTheTitleLoadsAgainOnePressClosesOnePanel) {
    Frames(1);
    ASSERT_TRUE(TapOn("SettingsButton"));
    ASSERT_TRUE(TapOn("AccessibilityButton"));
    ASSERT_TRUE(TapOn("LanguageRow"));  // system -> Japanese: the same language, no reload
    engine::Ref<Pomral::TitleUIManager> before(ui);
    ASSERT_TRUE(TapOn("LanguageRow"));  // -> English: the title loads again
    ASSERT_FALSE(before.alive());
    ui = Pomral::TitleUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_STREQ(ui->OpenPanelName(), "access");
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "settings");
    Back();
    ExpectUsableMenu();
}

// The consent form asks for a choice: back leaves it, and the settings under it, as they are.
TEST_F(TitleBack, LeavesTheConsentFormToBeAnswered) {
    AdRouting::Connect();
    auto& consent = engine::ads::ConsentService::Get();
    consent.recorder()->answer.reset();
    Frames(1);
    ASSERT_TRUE(TapOn("SettingsButton"));
    ASSERT_TRUE(TapOn("PrivacyRow"));
    ASSERT_TRUE(consent.recorder()->formOpen());
    Back();
    Back();
    EXPECT_TRUE(consent.recorder()->formOpen());
    EXPECT_STREQ(ui->OpenPanelName(), "settings");
    EXPECT_FALSE(RateWindowOpen());
    consent.recorder()->Answer(engine::ads::ConsentStatus::Obtained);
    Frames(1);
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "menu");
}

// A reward still counting up, and the cover over a scene on its way, keep the press: it neither closes them
// nor reaches the quit control (which, for a player who has rated, quits at once).
TEST_F(TitleBack, CoversThatKeepThePress) {
    engine::Preferences::SetInt(RateGame::kRatedKey, 1);
    Frames(1);
    ASSERT_TRUE(TapOn("dailyRewardBtn"));
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "reward");
    EXPECT_FALSE(Quit());

    ui->ShowLoadingUI();  // as the start button and the demo do, before the run's scene loads
    Back();
    EXPECT_STREQ(ui->OpenPanelName(), "loading");
    EXPECT_FALSE(Quit());
    EXPECT_FALSE(RateWindowOpen());
}

}  // namespace
}  // namespace sdtest

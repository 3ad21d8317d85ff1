/*
 * Brings the main scene to its game-over and stage-clear screens and checks what they show and
 * what they pay into the wallet: the bonus for the points, the welcome reward and rewarded ads.
 * The EndScreens fixture starts a run on top of MainSceneFixture, and Seconds moves it on at 30
 * frames a second. An ad's reward travels from a HUD click through the ShowRewardedAd hook to a
 * callback, and a later frame does the paying; FakeAds takes over that hook where a test wants to
 * fire the reward by hand. Tests that reload the scene must fetch the managers again before using
 * them. The widget tests at the end need no scene and step a bare engine by exact times.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdRouting.h"
#include "ads/GoogleAds.h"
#include "engine/ads/AdRecorder.h"
#include "engine/ads/AdService.h"
#include "ads/RemoteConfigManager.h"
#include "characters/CoinManager.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Preferences.h"
#include "hud/Blink.h"
#include "hud/EndScreenRewards.h"
#include "hud/TimeLineScript.h"
#include "engine/ui/WidgetLocator.h"
#include "run/MainSceneFixture.h"
#include "state/MyCrptPlayerPrefs.h"
#include "support/TempDir.h"

namespace sdtest {
namespace {

// The main scene at the end of a run on a fresh install.
class EndScreens : public MainSceneFixture {
protected:
    // Belongs to the scene SetUp started; tests that load the scene again ask Instance() for the
    // new one.
    Pomral::CoinManager* wallet = nullptr;
    // The first ad network started as the remote settings start it; its rewarded ad loads at once.
    void StartFirstNetwork() {
        // A failed ASSERT in this helper leaves the helper alone: the calling test carries on
        // after it.
        RemoteConfigManager::adNetworkStarted = RemoteConfigManager::AD_Type_admob;
        ASSERT_NE(GoogleAds::instance(), nullptr);
        GoogleAds::instance()->StartAd();
        Frames(3);
        ASSERT_TRUE(GoogleAds::instance()->rewardedLoaded());
    }
    void SetUp() override {
        MainSceneFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so without this
        // check the run would be started on a scene that is not ready.
        if (HasFatalFailure()) return;
        StartAtOnce();
        wallet = Pomral::CoinManager::Instance();
        ASSERT_NE(wallet, nullptr);
    }
    int Coins() const { return wallet->Coins; }
    // Counts the plays in the whole log so far, so callers compare a figure from before with one
    // from after.
    size_t CoinSounds() { return engine::AudioSystem::Get().log()->Count({engine::AudioEvent::Play, "SE/Pomral/fcoin"}); }
    // Takes a name or a path such as "Card/Amount" below the screen, and gives null where nothing
    // is found.
    engine::GameObject* Child(engine::GameObject* screen, const char* name) {
        engine::Transform* t = screen->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
    std::string TextOf(engine::GameObject* screen, const char* name) {
        engine::GameObject* g = Child(screen, name);
        auto* t = g ? g->GetComponent<engine::ui::TextBase>() : nullptr;
        return t ? t->text : "<none>";
    }
    TimeLineScript* Counter(engine::GameObject* screen) {
        engine::GameObject* g = Child(screen, "BonusText");
        return g ? g->GetComponent<TimeLineScript>() : nullptr;
    }
    // Adding a half before the cast rounds to the nearest frame, where plain truncation could lose
    // one to float error. For example 2.9 s is 87 frames, and 0.25 s is 7.5, which becomes 8.
    void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
};

TEST_F(EndScreens, BonusIsATenthOrATwentiethOfThePointsHalvesToEvenCreditedAtOnce) {
    struct Case {
        float points;
        bool stageClear;
        int bonus;
        float seconds;
    };
    // The halves show the rounding: 45 / 10 = 4.5 gives 4, 50 / 20 = 2.5 gives 2, but 70 / 20 =
    // 3.5 gives 4. The count's length changes between a bonus of 4 (0.2 s) and one of 5 (0.7 s).
    const Case cases[] = {{123, true, 12, 0.7f}, {123, false, 6, 0.7f}, {45, true, 4, 0.2f}, {45, false, 2, 0.2f},
                          {50, true, 5, 0.7f},   {50, false, 2, 0.2f},  {70, true, 7, 0.7f}, {70, false, 4, 0.2f},
                          {0, true, 0, 0.2f},    {0, false, 0, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.stageClear ? " stage clear" : " game over"));
        engine::GameObject* screen = c.stageClear ? hud->StageClearScreen.get() : hud->GameOverScreen.get();
        TimeLineScript* counter = Counter(screen);
        ASSERT_NE(counter, nullptr);
        screen->SetActive(true);
        // The running score is stopped first; otherwise the frames played below could move the
        // points away from the figure set here.
        gm->AutoIncrementScore(false);
        gm->SetPoints(c.points);
        const int before = Coins();
        const size_t sounds = CoinSounds();
        c.stageClear ? counter->CountUpBonusCoins() : counter->CountUpGameOverBonusCoins();
        EXPECT_EQ(Coins() - before, c.bonus);  // before the count has run
        EXPECT_EQ(TimeLineScript::CountUpSeconds(c.bonus), c.seconds);
        // The condition groups as (stageClear || bonus > 0): a stage clear plays the coin sound
        // even for a bonus of 0, while a game over without a bonus stays silent.
        EXPECT_EQ(CoinSounds() - sounds, c.stageClear || c.bonus > 0 ? 1u : 0u);
        // Eight frames, about 0.27 s: past the end of a 0.2 s count but still inside a 0.7 s one,
        // so one look tells the two lengths apart.
        Seconds(0.25f);
        const std::string final = "+" + std::to_string(c.bonus);
        if (c.seconds > 0.5f)
            EXPECT_NE(TextOf(screen, "BonusText"), final);
        else
            EXPECT_EQ(TextOf(screen, "BonusText"), final);
        // Another 18 frames make about 0.87 s in all, which is past the longer count too.
        Seconds(0.6f);
        EXPECT_EQ(TextOf(screen, "BonusText"), final);
        EXPECT_EQ(EndScreenTally::bonus, c.bonus);
        // Both screens are used by several cases, so each is put away again before the next one
        // switches it on.
        screen->SetActive(false);
    }
}

TEST_F(EndScreens, TheCreditedBonusIsInTheSaveFileBeforeTheCountEnds) {
    TempDir dir;
    const auto file = dir.path() / engine::Preferences::kFileName;
    ASSERT_TRUE(engine::Preferences::Open(file));
    for (bool stageClear : {true, false}) {
        SCOPED_TRACE(stageClear ? "stage clear" : "game over");
        engine::GameObject* screen = stageClear ? hud->StageClearScreen.get() : hud->GameOverScreen.get();
        screen->SetActive(true);
        gm->AutoIncrementScore(false);
        gm->SetPoints(400);
        // 400 points give 40 or 20. Coins() is read anew in each round, so the second expects the
        // first round's 40 in the file as well.
        const int expected = Coins() + (stageClear ? 40 : 20);
        // No frame is run between this call and the closing of the file, so the credit has to be
        // written within the call itself.
        stageClear ? Counter(screen)->CountUpBonusCoins() : Counter(screen)->CountUpGameOverBonusCoins();
        // The app killed there: only what reached the file is left.
        engine::Preferences::Close();
        ASSERT_TRUE(engine::Preferences::Open(file));
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), expected);
        screen->SetActive(false);
    }
    engine::Preferences::Close();
}

TEST_F(EndScreens, StageClearTimelineCountsTheBonusOnceEvenWhenShownTwice) {
    gm->AutoIncrementScore(false);
    gm->SetPoints(123);
    const int before = Coins();
    hud->SetStageClearScreen(true);
    EXPECT_EQ(TextOf(hud->StageClearScreen.get(), "ScoreText"), "123");
    // The plain "0" is the text before the count has begun; a finished count of nothing would read
    // "+0".
    EXPECT_EQ(TextOf(hud->StageClearScreen.get(), "BonusText"), "0");
    // Long enough for the timeline to have paid the bonus, so the second request meets a screen
    // that has already done its work.
    Seconds(2);
    hud->SetStageClearScreen(true);  // the screen asked for again while it is up, after its bonus was paid
    Seconds(3);
    // 123 points give 12 coins; a second payment would make the difference 24.
    EXPECT_EQ(Coins() - before, 12);
    EXPECT_EQ(TextOf(hud->StageClearScreen.get(), "BonusText"), "+12");
    EXPECT_TRUE(Child(hud->StageClearScreen.get(), "ContinueButton")->activeSelf());
    EXPECT_FALSE(Child(hud->StageClearScreen.get(), "GameClearPanel")->activeSelf());
    // Hiding it replays nothing.
    hud->SetStageClearScreen(false);
    Seconds(3);
    EXPECT_EQ(Coins() - before, 12);
}

TEST_F(EndScreens, LastStationShowsTheGameClearPanelAndNoContinueButton) {
    // The station has to be set before the screen is asked for, because the panel and the buttons
    // are checked right after that call, with no frame between.
    MyGame::GameManager::currentStageNumber = StageInfoManager::getLastStationNum();
    hud->SetStageClearScreen(true);
    engine::GameObject* screen = hud->StageClearScreen.get();
    EXPECT_FALSE(Child(screen, "ContinueButton")->activeSelf());
    EXPECT_FALSE(Child(screen, "Title_StageClear")->activeSelf());
    EXPECT_TRUE(Child(screen, "GameClearPanel")->activeSelf());
    EXPECT_TRUE(Child(screen, "GameClearPanel")->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_FLOAT_EQ(Child(screen, "ContinueButton")->transform().position().y, -1300);
    // On an ordinary stage clear the timeline ends with the continue button switched on. Letting
    // the same time pass here shows that it stays off at the last station.
    Seconds(3);
    EXPECT_FALSE(Child(screen, "ContinueButton")->activeSelf());
}

TEST_F(EndScreens, WelcomeRewardComesThreeRealSecondsAfterTheFirstGameOverOnlyOnce) {
    ASSERT_EQ(MyGame::GameManager::firstBonusGetted, 0);
    gm->AutoIncrementScore(false);
    // With 0 points the game-over bonus is 0 too, so the whole change in coins is the welcome
    // reward.
    gm->SetPoints(0);
    const int before = Coins();
    hud->SetGameOverScreen(true);
    hud->SetGameOverScreen(true);  // asked twice: still one reward
    engine::Time::timeScale = 0;   // real time: a paused game does not hold it back
    // 87 frames, just short of three seconds; the 6 frames that follow reach 3.1 s. The two looks
    // hold the delay between those marks.
    Seconds(2.9f);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(hud->rewardUI->activeSelf());
    Seconds(0.2f);
    engine::Time::timeScale = 1;
    EXPECT_EQ(Coins() - before, 100);
    EXPECT_TRUE(hud->rewardUI->activeSelf());
    EXPECT_EQ(MyGame::GameManager::firstBonusGetted, 1);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("FIRST_BONUS_GETTED"), 1);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), Coins());
    EXPECT_TRUE(EndScreenTally::firstBonus);
    Seconds(5);
    EXPECT_EQ(Coins() - before, 100);
    EXPECT_EQ(TextOf(hud->rewardUI.get(), "Card/Amount"), "100");  // counted up on the popup

    // A restart of the app reads the flag back: no second welcome.
    MyGame::GameManager::ResetState();
    // ResetState clears the values held in memory, so a flag of 1 after this call can only have
    // come from the saved preferences.
    MyGame::GameManager::LoadGameData();
    EXPECT_EQ(MyGame::GameManager::firstBonusGetted, 1);
    eng.LoadSceneNow("MainScene");
    // The pointers taken in SetUp belong to the scene that was just replaced, so all three are
    // fetched again before anything uses them.
    hud = GUIManager::Instance();
    lm = LevelManager::Instance();
    gm = GameManager::Instance();
    StartAtOnce();
    gm->AutoIncrementScore(false);
    gm->SetPoints(0);
    const int later = Pomral::CoinManager::Instance()->Coins;
    hud->SetGameOverScreen(true);
    Seconds(5);
    EXPECT_EQ(Pomral::CoinManager::Instance()->Coins, later);
    EXPECT_FALSE(hud->rewardUI->activeSelf());
}

// The scene is loaded anew for each further run while GUIManager::showHintCount, a static, lives
// on. That is what makes the limit count for the launch and not for the scene.
TEST_F(EndScreens, HintForOneLifeCharactersAtMostThreeTimesALaunch) {
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            eng.LoadSceneNow("MainScene");
            hud = GUIManager::Instance();
            gm = GameManager::Instance();
            lm = LevelManager::Instance();
            StartAtOnce();
        }
        gm->TotalLives = 1;
        hud->SetGameOverScreen(true);
        // A second request in the same run must not use up another of the three hints: the count
        // checked below rises by one a run.
        hud->SetGameOverScreen(true);
        Seconds(2.9f);
        EXPECT_FALSE(hud->HintPanel->activeSelf());
        Seconds(0.2f);
        EXPECT_EQ(hud->HintPanel->activeSelf(), run < 3);
        // The count goes 1, 2, 3 and then stays at 3, in the run where the panel no longer opens.
        EXPECT_EQ(GUIManager::showHintCount, std::min(run + 1, 3));
        if (run == 0) {
            hud->OnHintOKClick();
            EXPECT_FALSE(hud->HintPanel->activeSelf());
        }
    }
}

TEST_F(EndScreens, NoHintWithMoreThanOneLife) {
    gm->TotalLives = 3;
    hud->SetGameOverScreen(true);
    Seconds(4);
    EXPECT_FALSE(hud->HintPanel->activeSelf());
    EXPECT_EQ(GUIManager::showHintCount, 0);
}

// A stand-in ad network: remembers the reward action of each request.
// Rewarded ads that the test ends by hand, of the network started for this launch (the first by default).
struct FakeAds {
    int requests = 0;
    std::string lastType;
    std::function<void()> reward;
    // The hook keeps a pointer to this object, so the object must stay where it is for as long as
    // the hook is set. Setting adNetworkStarted as well lets a test choose which network the HUD
    // believes is running.
    explicit FakeAds(const char* started = RemoteConfigManager::AD_Type_admob) {
        RemoteConfigManager::adNetworkStarted = started;
        ShowRewardedAd = [this](std::string_view type, std::function<void()> onReward) {
            ++requests;
            lastType = std::string(type);
            // The action is kept, not run: the test decides when the reward arrives, and may call
            // it twice or after a scene reload. A new request replaces the one before.
            reward = std::move(onReward);
        };
    }
    // Takes the hook away with the object; left in place, it would write into a destroyed FakeAds
    // on the next request. For the same reason two of them should not overlap, since the first to
    // go would unhook the other.
    ~FakeAds() { ShowRewardedAd = nullptr; }
};

TEST_F(EndScreens, GameOverAdPaysFiftyOnceAndHidesItsButton) {
    // The ad button is shown only while a rewarded ad is ready, so a network with a loaded ad has
    // to be there before the screen opens.
    StartFirstNetwork();
    FakeAds ads;
    hud->SetGameOverScreen(true);
    engine::GameObject* button = Child(hud->GameOverScreen.get(), "AdBtn");
    ASSERT_TRUE(button->activeSelf());
    MyGame::GameManager::firstBonusGetted = 1;  // no welcome reward in the way
    hud->OnAdGameOverClick();
    ASSERT_EQ(ads.requests, 1);
    EXPECT_EQ(ads.lastType, "admob");
    const int before = Coins();
    ads.reward();
    ads.reward();  // the network reports the reward twice
    EXPECT_EQ(Coins(), before);  // paid by the frame step, not in the ad's callback
    Frames(1);
    EXPECT_EQ(Coins() - before, 50);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), Coins());
    // A late second tap or a repeated reward pays nothing more.
    hud->OnAdGameOverClick();
    EXPECT_EQ(ads.requests, 1);
    ads.reward();
    Frames(3);
    EXPECT_EQ(Coins() - before, 50);
}

TEST_F(EndScreens, RewardFlagsArePaidOneAFrameGameOverFirst) {
    const int before = Coins();
    // Both flags are raised before a frame runs. The first frame pays 50 for the game over and
    // leaves the other flag up; the second pays 100 for the stage clear, 150 in all.
    hud->gettedClearRewardRestart = true;
    hud->gettedGoRewardRestart = true;
    Frames(1);
    EXPECT_EQ(Coins() - before, 50);
    EXPECT_TRUE(hud->gettedClearRewardRestart);
    Frames(1);
    EXPECT_EQ(Coins() - before, 150);
    EXPECT_FALSE(hud->gettedClearRewardRestart);
}

TEST_F(EndScreens, AdButtonsAskTheStartedNetworkOnly) {
    RemoteConfigManager* config = RemoteConfigManager::instance();
    ASSERT_NE(config, nullptr);
    {
        FakeAds ads;
        // A network counts as started here, so the missing requests can only be due to this
        // switch.
        config->AD_RewardEnabled = false;
        hud->OnAdGameOverClick();
        hud->OnAdStageClearClick();
        EXPECT_EQ(ads.requests, 0) << "rewarded ads switched off";
    }
    config->AD_RewardEnabled = true;
    struct Case {
        const char* started;
        const char* adTypeNow;  // a remote answer after the start may have changed it
        const char* asked;      // nullptr: no request
    };
    // Where the two names differ, the request must follow the started one: an ad was loaded there,
    // whatever the settings say by now. "other" is a started name without a network behind it, so
    // it leads to no request.
    const Case cases[] = {
        {"", "admob", nullptr},  // nothing started (yet): no network has an ad
        {"other", "other", nullptr},
        {"orvoads", "orvoads", "orvoads"},
        {"admob", "orvoads", "admob"},
        {"admob", "", "admob"},
        {"orvoads", "admob", "orvoads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "started '" << c.started << "', AD_Type now '" << c.adTypeNow << "'");
        // Made anew for each case, so the count of requests starts at 0 and the started network is
        // the case's own.
        FakeAds ads(c.started);
        config->AD_Type = c.adTypeNow;
        hud->OnAdStageClearClick();
        EXPECT_EQ(ads.requests, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(ads.lastType, c.asked);
        }
    }
}

TEST_F(EndScreens, NoAdReadyMeansNothingHappens) {
    const int before = Coins();
    hud->OnAdGameOverClick();
    Frames(2);
    EXPECT_EQ(Coins(), before);
}

// Through the real controllers: the button is there only while its press would show an ad.
TEST_F(EndScreens, AdButtonShowsOnlyWhileARewardedAdIsReady) {
    AdRouting::Connect();
    // Marks the welcome reward as already given; its 100 coins would otherwise be able to mix with
    // the 50 checked below.
    MyGame::GameManager::firstBonusGetted = 1;
    engine::GameObject* over = Child(hud->GameOverScreen.get(), "AdBtn");
    engine::GameObject* clear = Child(hud->StageClearScreen.get(), "AdBtn");
    hud->SetGameOverScreen(true);
    Frames(1);
    EXPECT_FALSE(over->activeSelf()) << "no network started yet";
    StartFirstNetwork();
    EXPECT_TRUE(over->activeSelf()) << "the ad loaded while the screen was up";

    auto* recorder = engine::ads::AdService::Get().recorder();
    ASSERT_NE(recorder, nullptr);
    // The show stays open until FinishShow is called, so the test can see it running before the
    // reward is due.
    recorder->SetShowOutcome(engine::ads::AdRecorder::ShowOutcome::Pending);
    const int before = Coins();
    hud->OnAdGameOverClick();
    Frames(2);
    ASSERT_TRUE(recorder->showing());
    recorder->FinishShow(engine::ads::ShowCompletion::Completed);
    Frames(3);
    EXPECT_EQ(Coins() - before, 50);
    EXPECT_FALSE(over->activeSelf()) << "paid";
    hud->SetGameOverScreen(false);

    // The next ad was loaded after the show: the stage-clear screen offers it; with none, no button.
    hud->SetStageClearScreen(true);
    EXPECT_TRUE(clear->activeSelf());
    // Set before the loaded ad is destroyed, so that a load made in its place finds nothing and
    // cannot bring the button back.
    recorder->SetLoadOutcome(engine::ads::AdRecorder::LoadOutcome::NoFill);
    engine::ads::AdService::Get().Destroy(engine::ads::AdFormat::Rewarded, GoogleAds::instance()->adUnitId_R);
    Frames(1);
    EXPECT_FALSE(clear->activeSelf());
}

TEST_F(EndScreens, RewardArrivingAfterTheSceneWasReloadedIsDropped) {
    FakeAds ads;
    // The reward action handed over here comes from the HUD of the scene that is about to be
    // replaced.
    hud->OnAdStageClearClick();
    ASSERT_TRUE(ads.reward);
    eng.LoadSceneNow("MainScene");
    Frames(1);
    const int before = Pomral::CoinManager::Instance()->Coins;
    // The late call must neither touch the destroyed HUD nor raise the flag on the new one, which
    // would pay for an ad shown in another scene.
    ads.reward();  // the old HUD is gone
    Frames(2);
    EXPECT_EQ(Pomral::CoinManager::Instance()->Coins, before);
    EXPECT_FALSE(GUIManager::Instance()->gettedClearRewardRestart);
}

TEST_F(EndScreens, ContinueStartsTheNextStretchOnceAtSpeedPointFour) {
    gm->SetStatus(GameStatus::GoalReached);
    hud->SetStageClearScreen(true);
    Seconds(2);
    hud->OnContinueNext();
    EXPECT_FALSE(hud->StageClearScreen->activeSelf());
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_NEAR(lm->Speed, 0.4f, 0.01f);
    EXPECT_EQ(gm->Points, 0);
    // The first tap set the points to 0. They have to grow again before the second tap, or a
    // second restart would leave no trace to see.
    Seconds(2);
    const float points = gm->Points;
    ASSERT_GT(points, 0);
    hud->OnContinueNext();  // a second tap on the button as it went
    EXPECT_EQ(gm->Points, points);
}

TEST_F(EndScreens, ScriptedTapOnTheContinueButtonGoesThroughThePointer) {
    // The script names a widget while a tap needs a point; the locator supplies the widget's
    // centre on the screen. The press then goes the way a finger's would, instead of calling
    // OnContinueNext directly.
    engine::ScriptedInput::widgetLocator = engine::ui::WidgetLocator::ScreenCentre;
    gm->SetStatus(GameStatus::GoalReached);
    hud->SetStageClearScreen(true);
    Seconds(2.5f);  // the buttons have popped in
    engine::ScriptedInput::Get().Play(engine::InputScript::Parse("0 tap-on ContinueButton\n"));
    Frames(4);
    EXPECT_FALSE(hud->StageClearScreen->activeSelf());
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
}

// ---- small widgets ----

class Widgets : public ::testing::Test {
protected:
    engine::Engine eng;
    void SetUp() override { engine::ProcessState::ResetAll(); }
};

TEST_F(Widgets, BlinkStartsAtHalfAndRises) {
    auto* g = engine::GameObject::Create("Glow");
    auto* image = g->AddComponent<engine::ui::Image>();
    g->AddComponent<Blink>();
    // One short step is enough to leave the starting value: the alpha must be above 0.5 but no
    // more than 0.06 from it.
    eng.Step(0.02);
    const float first = image->color.a;
    EXPECT_GT(first, 0.5f);
    EXPECT_NEAR(first, 0.5f, 0.06f);
    eng.Step(0.02);
    EXPECT_GT(image->color.a, first);

    auto* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::ui::Text>();
    auto* blink = label->AddComponent<Blink>();
    eng.Step(0.02);
    // Nobody sets the type here: Blink finds out for itself that it sits beside a Text and fades
    // that one's colour.
    EXPECT_EQ(blink->thisObjType, Blink::ObjType::TEXT);
    EXPECT_GT(text->color.a, 0.5f);
    EXPECT_LT(text->color.a, 0.6f);
}

TEST_F(Widgets, ButtonBlinkTogglesOnTheFirstFrameAfterOneSecond) {
    auto* button = engine::GameObject::Create("Button");
    // The blinker sits on an object of its own, so it keeps running while the button it switches
    // is off.
    auto* blinker = engine::GameObject::Create("Blinker")->AddComponent<ButtonBlink>();
    blinker->button = button;
    // 0.25 has an exact binary form, so four steps add up to exactly 1 with no rounding error. The
    // toggle needs more than 1 s and comes with the fifth step, at 1.25 s.
    for (int i = 0; i < 4; ++i) eng.Step(0.25);  // exactly 1 s: not yet
    EXPECT_TRUE(button->activeSelf());
    eng.Step(0.25);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(blinker->time, 0);  // the leftover is dropped
    // Since the 0.25 s left over was dropped, the next toggle takes five full steps again; had it
    // been carried over, the button would come back on the fourth.
    for (int i = 0; i < 4; ++i) eng.Step(0.25);
    EXPECT_FALSE(button->activeSelf());
    eng.Step(0.25);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(Widgets, ButtonUnderAnInactiveParentCountsAsOffSoEveryToggleTurnsItOn) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* button = engine::GameObject::Create("Button", &parent->transform());
    button->SetActive(false);
    parent->SetActive(false);
    auto* blinker = engine::GameObject::Create("Blinker")->AddComponent<ButtonBlink>();
    blinker->button = button;
    // Five steps make one toggle. It switches on the button's own flag, but under the switched-off
    // parent the button still counts as off, so the next five steps switch it on again instead of
    // off.
    for (int i = 0; i < 5; ++i) eng.Step(0.25);
    EXPECT_TRUE(button->activeSelf());
    for (int i = 0; i < 5; ++i) eng.Step(0.25);
    EXPECT_TRUE(button->activeSelf());
}

}  // namespace
}  // namespace sdtest

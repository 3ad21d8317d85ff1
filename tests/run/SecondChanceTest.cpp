/*
 * Ends one-life runs and checks the offer to continue: when it comes up, what it costs, how it
 * closes and what has been saved by then. LastHit takes the last life and waits until either the
 * offer or the game-over screen is due; Press then answers the offer, which leads back into the
 * run or on to the game over. Ads reach SecondChance through its two static hooks, filled by
 * FakeAd or, in the last test, by the real routing. Tests with several cases reload the scene and
 * call SetUp again, because the pointers held by the fixture belong to the scene before.
 */
#include <functional>

#include "ads/AdRouting.h"
#include "ads/GoogleAds.h"
#include "characters/CoinManager.h"
#include "engine/ads/AdRecorder.h"
#include "engine/ads/AdService.h"
#include "MainSceneFixture.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "player/KillsPlayerOnTouch.h"
#include "run/SecondChance.h"

namespace sdtest {
namespace {

// A rewarded ad the test ends by hand: it remembers what the offer asked to run on a reward and on closing.
struct FakeAd {
    bool ready = true;
    int shows = 0;
    // Kept until the test calls them, so a case can report reward and closing in any order, or
    // twice.
    std::function<void()> rewarded, closed;
    FakeAd() {
        // Both hooks capture this object, so it has to stay in place for as long as they are set.
        SecondChance::AdReady = [this] { return ready; };
        SecondChance::ShowRewardedAd = [this](std::function<void()> r, std::function<void()> c) {
            ++shows;
            rewarded = std::move(r);
            closed = std::move(c);
        };
    }
    ~FakeAd() {
        // Clearing the hooks keeps SecondChance from calling into a destroyed object in the next
        // case or test.
        SecondChance::AdReady = nullptr;
        SecondChance::ShowRewardedAd = nullptr;
    }
};

// A one-life run in progress on a fresh install, its wallet holding `coins`.
class Continue : public MainSceneFixture {
protected:
    Pomral::CoinManager* wallet = nullptr;
    SecondChance* chance = nullptr;
    // Also called by tests in mid-body after a scene reload, to look up the new scene's wallet and
    // offer and start a fresh run.
    void SetUp() override {
        MainSceneFixture::SetUp();
        // A failed assertion in the base only leaves the base's SetUp, so it has to be noticed
        // here before gm is used.
        if (HasFatalFailure()) return;
        StartAtOnce();
        gm->TotalLives = 1;
        gm->SetLives(1);
        wallet = Pomral::CoinManager::Instance();
        chance = SecondChance::Instance();
        ASSERT_TRUE(wallet && chance && chance->panel);
        MyGame::GameManager::firstBonusGetted = 1;  // no welcome reward on the game-over screen
    }
    // Books the difference, so the wallet changes by its own path: going from 1000 to 400 adds
    // -600.
    void SetCoins(int coins) { wallet->AddCoins(coins - wallet->Coins); }
    // The last life goes; the offer (or the game-over screen) comes one real second later.
    void LastHit() {
        lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
        // Two frames for the life to go, then 31 for the one-second wait with a frame to spare.
        Frames(2);
        ASSERT_EQ(gm->CurrentLives, 0);
        Frames(31);
    }
    // Finds a button whether or not it is showing, and gives null if the child or its Button is
    // missing.
    engine::ui::Button* ButtonOf(const char* name) {
        engine::Transform* t = chance->panel->transform().Find(name);
        return t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
    }
    bool Shown(const char* name) {
        engine::Transform* t = chance->panel->transform().Find(name);
        // False as well when the whole panel is hidden, even if the child itself is switched on.
        return t && t->gameObject().activeInHierarchy();
    }
    // Does not ask whether the button is showing, so a test can press a hidden one and check that
    // nothing comes of it.
    void Press(const char* name) {
        auto* b = ButtonOf(name);
        ASSERT_NE(b, nullptr) << name;
        b->Press();
    }
    bool GameOverShown() { return hud->GameOverScreen->activeSelf(); }
};

TEST_F(Continue, NothingToPayWithShowsTheGameOverAsBefore) {
    // Has to exist before the hit, or it would miss the event it counts.
    EventCounter over("GameOver");
    LastHit();
    EXPECT_FALSE(chance->offerUp());
    EXPECT_TRUE(GameOverShown());
    EXPECT_EQ(over.count, 1);
}

TEST_F(Continue, CoinsPayOnceAndTheRunGoesOnSafely) {
    SetCoins(1000);
    // Stops the points from climbing with the run, so that the saved score can be compared
    // exactly.
    gm->AutoIncrementScore(false);
    gm->SetPoints(420);
    LastHit();
    ASSERT_TRUE(chance->offerUp());
    EXPECT_FALSE(GameOverShown());
    EXPECT_EQ(gm->Status, GameStatus::LifeLost);
    // The run was saved before the offer came up: a process killed now has its score.
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_SCORE"), 420);
    EXPECT_TRUE(Shown("ContinueCoinsButton"));
    EXPECT_FALSE(Shown("ContinueAdButton")) << "no ad ready";

    // An obstacle just ahead goes, one far ahead stays.
    const float x = Runner()->transform().position().x;
    // The run goes along x, so an obstacle is placed by its distance ahead of the runner.
    auto obstacle = [&](float ahead) {
        engine::GameObject* g = engine::GameObject::Create("TestObstacle");
        g->AddComponent<KillsPlayerOnTouch>();
        g->transform().SetPosition({x + ahead, 0, 0});
        return g;
    };
    engine::GameObject* near = obstacle(20);
    engine::GameObject* far = obstacle(SecondChance::kClearAhead + 50);

    Press("ContinueCoinsButton");
    Press("ContinueCoinsButton");  // a second tap in the same frame
    // Paid once for two taps, in memory and in the stored value alike.
    EXPECT_EQ(wallet->Coins, 1000 - SecondChance::kPrices[0]);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(Pomral::CoinManager::PPK_COINS), 1000 - SecondChance::kPrices[0]);
    EXPECT_EQ(chance->taken(), 1);
    EXPECT_EQ(SecondChance::Tally::byCoins, 1);
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    EXPECT_EQ(gm->CurrentLives, 1);
    EXPECT_NEAR(lm->Speed, SecondChance::kSafeSpeed, 0.01f);
    EXPECT_FALSE(near->activeSelf());
    EXPECT_TRUE(far->activeSelf());
    EXPECT_FALSE(chance->panel->activeSelf());

    // The runner is let through for the grace seconds, and not after.
    Frames(static_cast<int>((SecondChance::kGraceSeconds - 0.2f) * 30));
    // Read 0.2 s before the grace ends. The 12 frames below are 0.4 s, which puts the second
    // reading 0.2 s after it.
    EXPECT_LT(lm->RespawnTime, KillsPlayerOnTouch::kGraceSeconds);
    Frames(12);
    EXPECT_GE(lm->RespawnTime, KillsPlayerOnTouch::kGraceSeconds);
}

// The run's score joins the history once: the end after a continue raises that entry.
TEST_F(Continue, AContinueAfterTheSaveKeepsOneEntryForTheRun) {
    SetCoins(1000);
    gm->AutoIncrementScore(false);
    gm->SetPoints(300);
    LastHit();
    ASSERT_EQ(MyGame::GameManager::scoreLists.size(), 1u);
    Press("ContinueCoinsButton");
    // Switched off again after the continue, so that 700 stays exact up to the second hit.
    gm->AutoIncrementScore(false);
    gm->SetPoints(700);
    Frames(static_cast<int>(SecondChance::kGraceSeconds * 30) + 2);
    LastHit();
    ASSERT_TRUE(chance->offerUp()) << "a second continue, dearer";
    EXPECT_EQ(chance->price(), SecondChance::kPrices[1]);
    // The entry of 300 written at the first hit now reads 700; a second entry would mean the run
    // was counted twice.
    ASSERT_EQ(MyGame::GameManager::scoreLists.size(), 1u);
    EXPECT_EQ(MyGame::GameManager::scoreLists[0].score, 700);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_SCORE"), 700);
    EXPECT_EQ(MyGame::GameManager::ParseScoreList(MyCrptPlayerPrefs::GetString("SCORE_LIST")).size(), 1u);

    // A new run (the points start again from 0) is a new entry.
    chance->ForgetRunEntry();
    chance->SaveRunScore(50);
    EXPECT_EQ(MyGame::GameManager::scoreLists.size(), 2u);
}

TEST_F(Continue, ABeatenHighScoreIsSavedAtOnceAndAnnouncedOnTheGameOver) {
    // Against a high score of 100, 150 is a record and gets saved, while 80 leaves 100 in place
    // and the plain caption on the screen.
    for (float points : {150.0f, 80.0f}) {
        SCOPED_TRACE(points);
        eng.LoadSceneNow("MainScene");
        SetUp();
        MyGame::GameManager::high_score = 100;
        gm->AutoIncrementScore(false);
        gm->SetPoints(points);
        lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
        // Two frames are well short of the one-second wait, so a saved score here comes before the
        // game-over screen.
        Frames(2);
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_SCORE"), points > 100 ? 150 : 100) << "saved before any screen";
        Frames(31);
        ASSERT_TRUE(GameOverShown());
        engine::Transform* caption = hud->GameOverScreen->transform().Find("ScoreCaption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->gameObject().GetComponent<engine::ui::Text>()->text,
                  points > 100 ? TextManager::Get(TextManager::KEY::NEW_RECORD) : std::string("スコア"));
    }
}

TEST_F(Continue, AtMostTwiceARunAndOnlyWithEnoughCoins) {
    // Exactly the two prices together, so the wallet must be empty after the second continue.
    SetCoins(SecondChance::kPrices[0] + SecondChance::kPrices[1]);
    for (int n = 0; n < SecondChance::kMaxContinues; ++n) {
        SCOPED_TRACE(n);
        LastHit();
        ASSERT_TRUE(chance->offerUp());
        Press("ContinueCoinsButton");
        ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
        Frames(static_cast<int>(SecondChance::kGraceSeconds * 30) + 2);
    }
    EXPECT_EQ(wallet->Coins, 0);
    // Plenty of coins, so only the limit on continues can refuse the third offer.
    SetCoins(5000);
    LastHit();
    EXPECT_FALSE(chance->offerUp());
    EXPECT_TRUE(GameOverShown());

    // Short of the price, the coins button is not offered at all.
    eng.LoadSceneNow("MainScene");
    SetUp();
    SetCoins(SecondChance::kPrices[0] - 1);
    // With the coins one short, a ready ad is what brings the offer up; without it the run would
    // go straight to the game over.
    FakeAd ad;
    LastHit();
    ASSERT_TRUE(chance->offerUp());
    EXPECT_FALSE(Shown("ContinueCoinsButton"));
    Press("ContinueCoinsButton");
    EXPECT_TRUE(chance->offerUp());
    EXPECT_EQ(wallet->Coins, SecondChance::kPrices[0] - 1);
}

TEST_F(Continue, AWatchedAdGoesOnOnceWhateverTheNetworkReports) {
    struct Case {
        const char* what;
        std::function<void(FakeAd&)> act;
        bool goesOn;
    };
    // The reward and the closing may come in either order and the reward may repeat, yet the run
    // goes on once. A reward arriving after the player said no must not revive a finished run.
    const Case cases[] = {
        {"rewarded twice", [](FakeAd& a) { a.rewarded(), a.rewarded(), a.closed(); }, true},
        {"closed, then rewarded", [](FakeAd& a) { a.closed(), a.rewarded(); }, true},
        {"closed unwatched", [](FakeAd& a) { a.closed(); }, false},
        {"rewarded after a no", [this](FakeAd& a) { a.closed(), Press("NoThanksButton"), a.rewarded(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng.LoadSceneNow("MainScene");
        SetUp();
        FakeAd ad;
        LastHit();
        ASSERT_TRUE(chance->offerUp());
        ASSERT_TRUE(Shown("ContinueAdButton"));
        // Read before the presses, so that only this case's change is compared.
        const int byAd = SecondChance::Tally::byAd;
        Press("ContinueAdButton");
        Press("ContinueAdButton");  // one ad at a time
        EXPECT_EQ(ad.shows, 1);
        EXPECT_FALSE(Shown("ContinueAdButton"));
        // Longer than the offer's whole countdown, which would have closed it by now had it kept
        // running.
        Frames(static_cast<int>(SecondChance::kOfferSeconds * 30) + 5);
        ASSERT_TRUE(chance->offerUp()) << "the countdown stands while the ad plays";
        c.act(ad);
        Frames(1);
        EXPECT_EQ(SecondChance::Tally::byAd - byAd, c.goesOn ? 1 : 0);
        EXPECT_EQ(chance->taken(), c.goesOn ? 1 : 0);
        // Without a continue there are two outcomes: after a "no" the game over is showing, while
        // an ad merely closed unwatched brings the offer back.
        if (c.goesOn) {
            EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
            EXPECT_FALSE(GameOverShown());
        } else if (!chance->offerUp()) {
            EXPECT_TRUE(GameOverShown());
        } else {
            EXPECT_TRUE(Shown("ContinueAdButton")) << "the offer is back with its seconds";
        }
    }
}

TEST_F(Continue, ANoATapBesideTheButtonsOrTheCountdownShowsTheGameOverOnce) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The panel carries a Button of its own, which stands in for a tap beside the others. The
    // countdown case waits two frames past the offer's seconds.
    const Case cases[] = {
        {"no thanks", [this] { Press("NoThanksButton"); }},
        {"tap beside", [this] { chance->panel->GetComponent<engine::ui::Button>()->Press(); }},
        {"countdown", [this] { Frames(static_cast<int>(SecondChance::kOfferSeconds * 30) + 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng.LoadSceneNow("MainScene");
        SetUp();
        SetCoins(1000);
        EventCounter over("GameOver");
        LastHit();
        ASSERT_TRUE(chance->offerUp());
        c.act();
        // In the first case this is a repeated tap, in the others a late one; the event count
        // below must stay at 1.
        Press("NoThanksButton");  // a second "no" after the first
        Frames(2);
        EXPECT_FALSE(chance->offerUp());
        EXPECT_TRUE(GameOverShown());
        EXPECT_EQ(gm->Status, GameStatus::GameOver);
        EXPECT_EQ(over.count, 1);
        EXPECT_EQ(wallet->Coins, 1000);
    }
}

// A run does not pause under the offer (nothing is in progress), so the app going to the background holds
// the countdown by itself until the player is back and touches the screen.
TEST_F(Continue, TheCountdownStandsWhileTheAppIsAway) {
    SetCoins(1000);
    LastHit();
    ASSERT_TRUE(chance->offerUp());
    gm->Pause();
    EXPECT_NE(gm->Status, GameStatus::Paused) << "no pause overlay over the offer";
    engine::Application::EnterBackground();
    // Past the full countdown, so an offer still up shows that it was held.
    Frames(static_cast<int>(SecondChance::kOfferSeconds * 30) + 10);
    EXPECT_TRUE(chance->offerUp());
    auto& input = engine::ScriptedInput::Get();
    // A key press serves as the player's touch; from here the countdown runs again and ends within
    // its full length.
    input.KeyPress(input.frame(), engine::Key::Space);
    Frames(static_cast<int>(SecondChance::kOfferSeconds * 30) + 2);
    EXPECT_FALSE(chance->offerUp());
}

TEST_F(Continue, TheRemoteSettingsCanSwitchItOff) {
    auto* config = RemoteConfigManager::instance();
    ASSERT_NE(config, nullptr);
    config->ApplyRemoteSettings({ConfigOrigin::Remote, {{"AD_Type", std::string("admob")}}});
    EXPECT_TRUE(config->RUN_ContinueOn) << "settings without the key leave it on";
    config->ApplyRemoteSettings({ConfigOrigin::Remote, {{"RUN_ContinueOn", false}}});
    ASSERT_FALSE(config->RUN_ContinueOn);
    // Enough coins for an offer, so its absence comes from the setting alone.
    SetCoins(1000);
    LastHit();
    EXPECT_FALSE(chance->offerUp());
    EXPECT_TRUE(GameOverShown());
}

// Through the real routing: the started network's rewarded ad, watched to the end, sets the run going.
TEST_F(Continue, TheAdComesFromTheStartedNetwork) {
    AdRouting::Connect();
    RemoteConfigManager::adNetworkStarted = RemoteConfigManager::AD_Type_admob;
    ASSERT_NE(GoogleAds::instance(), nullptr);
    // The network is marked as started before its ads are, and the three frames let an ad become
    // ready before the hit.
    GoogleAds::instance()->StartAd();
    Frames(3);
    auto* recorder = engine::ads::AdService::Get().recorder();
    ASSERT_NE(recorder, nullptr);
    // Keeps the ad open until FinishShow, so the test can see it showing first. It has to be set
    // before the button is pressed.
    recorder->SetShowOutcome(engine::ads::AdRecorder::ShowOutcome::Pending);
    LastHit();
    ASSERT_TRUE(chance->offerUp());
    ASSERT_TRUE(Shown("ContinueAdButton"));
    Press("ContinueAdButton");
    Frames(2);
    ASSERT_TRUE(recorder->showing());
    recorder->FinishShow(engine::ads::ShowCompletion::Completed);
    Frames(3);
    EXPECT_EQ(chance->taken(), 1);
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
}

}  // namespace
}  // namespace sdtest

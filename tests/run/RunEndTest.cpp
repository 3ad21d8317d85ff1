#include "HazardFixture.h"
#include "engine/render/Camera.h"
#include "player/EffectPool.h"
#include "run/LevelSelector.h"

namespace sdtest {
namespace {

using RunEnd = HazardScene;

// Hits from obstacles, a second and more apart, until the game is over.
TEST_F(RunEnd, LastOfOneOrThreeLivesEndsTheRunOneRealSecondLaterSavedFirst) {
    for (int lives : {1, 3}) {
        SCOPED_TRACE(lives);
        // The framework has already run SetUp once before the body, so each pass first tears that
        // scene down and builds a fresh one.
        TearDown();
        SetUp();
        gm->TotalLives = lives;
        gm->SetLives(lives);
        // Set in memory, while the test writes no preference itself: the 6 read back below has to
        // come from a save by the game code.
        MyGame::GameManager::highStageNumber = 6;
        EventCounter gameOver("GameOver");
        for (int hit = 1; hit <= lives; ++hit) {
            Obstacle({0, 0.6f, 0});
            Frames(2);
            EXPECT_EQ(gm->CurrentLives, lives - hit);
            if (hit < lives) {
                EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
                EXPECT_LT(lm->Speed, 1.0f);  // goes on at once, slowly
                Frames(40);
            }
        }
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("HIGH_STAGE_NUM"), 6);  // saved before the screen
        EXPECT_FALSE(hud->GameOverScreen->activeSelf());
        gm->Pause();  // paused in between: the second is real time all the same
        // With the 2 frames after the last hit these make 29, just short of a second; the 3 that
        // follow make 32, just past it.
        Frames(27);
        EXPECT_FALSE(hud->GameOverScreen->activeSelf());
        Frames(3);
        EXPECT_TRUE(hud->GameOverScreen->activeSelf());
        EXPECT_EQ(gameOver.count, 1);
        gm->UnPause();
        EXPECT_EQ(gm->Status, GameStatus::GameOver);
        EXPECT_EQ(RunTally::livesLost, lives);
    }
}

TEST_F(RunEnd, KillAfterTheEndIsNoFurtherHit) {
    Obstacle({0, 0.6f, 0});
    Frames(40);
    ASSERT_EQ(gm->Status, GameStatus::GameOver);
    engine::AudioSystem::Get().log()->Clear();
    // Compared with "at most" below, since sequences already running may finish during the two
    // frames, but none may be added.
    const size_t sequences = eng.runningSequenceCount();
    lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
    Frames(2);
    EXPECT_EQ(engine::AudioSystem::Get().log()->Count(engine::AudioEvent::Play), 0u);  // no damage sound
    EXPECT_LE(eng.runningSequenceCount(), sequences);
}

// A retry loads the scene again: its bursts are made ahead again, not counted from the scene that went.
TEST_F(RunEnd, AReloadedSceneMakesItsBurstsAheadAgain) {
    const int coins = EffectPool::CopiesOf("CoinPickEffect");
    ASSERT_GT(coins, 1);
    eng.LoadSceneNow("MainScene");
    EXPECT_EQ(EffectPool::CopiesOf("CoinPickEffect"), coins);
    EXPECT_EQ(EffectPool::CopiesOf("GoalEffect"), 1);
}

TEST_F(RunEnd, StationReachedOnceShowsGoalAndOrbitThenTheScreen) {
    lm->StageClearAction();
    lm->StageClearAction();  // a second gate collider
    EXPECT_EQ(gm->Status, GameStatus::GoalReached);
    EXPECT_EQ(EffectsNamed("GoalEffect"), 1);
    EXPECT_EQ(CameraChanger::Instance()->livePosition(), CamPos::Around);
    engine::GameObject* fx = EffectNamed("GoalEffect");
    ASSERT_NE(fx, nullptr);
    // No frame runs between the call and this reading, so the offsets of 8.5 and 1.8 are measured
    // against the camera as it stands now.
    const engine::Vec3 cam = engine::Camera::main()->transform().position();
    EXPECT_NEAR(fx->transform().position().x, cam.x + 8.5f, 1e-3f);
    EXPECT_NEAR(fx->transform().position().y, cam.y + 1.8f, 1e-3f);
    // 28 frames are 0.93 s and 31 are 1.03 s, which puts the screen about one second after the
    // goal.
    Frames(28);
    EXPECT_FALSE(hud->StageClearScreen->activeSelf());
    Frames(3);
    EXPECT_TRUE(hud->StageClearScreen->activeSelf());
    EXPECT_EQ(RunTally::stationsReached, 1);
}

// The home button draws one time in AD_InterRate for an interstitial; whatever the draw, home comes.
class HomeButton : public RunEnd {
protected:
    int ads = 0, homes = 0;
    std::string askedNetwork;
    std::vector<std::function<void()>> open;
    void SetUp() override {
        RunEnd::SetUp();
        if (HasFatalFailure()) return;
        engine::Random::InitState(7);
        // Home fades for ever here, so the title never loads under the presses that follow.
        lm->OutroFadeDuration = 1e6f;
        LevelSelector::ShowInterstitial = [this](std::string_view network, std::function<void()> onClosed) {
            ++ads;
            askedNetwork = std::string(network);
            open.push_back(std::move(onClosed));
        };
    }
    // Presses home `n` times; every press that goes home fades the HUD out.
    void Press(int n) {
        auto* selector = engine::GameObject::Create("Selector")->AddComponent<LevelSelector>();
        for (int i = 0; i < n; ++i) {
            hud->Fader->color.a = 0;
            selector->GoToHome();
            for (auto& close : open) close();  // the ad closes
            open.clear();
            Frames(1);
            homes += hud->Fader->color.a > 0 ? 1 : 0;
        }
    }
};

TEST_F(HomeButton, OnePressInThreeShowsAnInterstitialThenGoesHome) {
    auto* config = RemoteConfigManager::instance();
    config->AD_InterEnabled = true;
    config->AD_InterRate = 3;
    config->AD_Type = RemoteConfigManager::AD_Type_admob;
    RemoteConfigManager::adNetworkStarted = RemoteConfigManager::AD_Type_admob;
    Press(300);
    EXPECT_NEAR(ads, 100, 25);
    EXPECT_EQ(homes, 300);
}

// Only the network started for this launch has an interstitial loaded, whatever a later answer set AD_Type
// to; none started (or another name) has none to show.
TEST_F(HomeButton, TheInterstitialComesFromTheStartedNetwork) {
    auto* config = RemoteConfigManager::instance();
    config->AD_InterEnabled = true;
    config->AD_InterRate = 1;  // every press draws 0
    struct Case {
        const char* started;
        const char* adTypeNow;
        const char* asked;  // nullptr: home at once, no ad
    };
    const Case cases[] = {
        {"", "admob", nullptr},
        {"othernet", "othernet", nullptr},
        {"admob", "orvoads", "admob"},
        {"orvoads", "", "orvoads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "started '" << c.started << "', AD_Type now '" << c.adTypeNow << "'");
        RemoteConfigManager::adNetworkStarted = c.started;
        config->AD_Type = c.adTypeNow;
        ads = homes = 0;
        askedNetwork.clear();
        Press(3);
        EXPECT_EQ(ads, c.asked ? 3 : 0);
        if (c.asked) {
            EXPECT_EQ(askedNetwork, c.asked);
        }
        EXPECT_EQ(homes, 3);
    }
}

// A missing rate reads as 0 (a range of 0 would draw 0 every time): no interstitial, as for any rate below 1.
TEST_F(HomeButton, NoInterstitialWithoutAPositiveRate) {
    auto* config = RemoteConfigManager::instance();
    RemoteConfigManager::adNetworkStarted = RemoteConfigManager::AD_Type_admob;
    config->ApplyRemoteSettings({ConfigOrigin::Remote,
                                 {{"AD_Type", std::string("admob")}, {"AD_InterEnabled", true}}});
    ASSERT_EQ(config->AD_InterRate, 0);
    for (int rate : {0, -1, -50}) {
        config->AD_InterRate = rate;
        ads = homes = 0;
        Press(20);
        EXPECT_EQ(ads, 0) << "rate " << rate;
        EXPECT_EQ(homes, 20);
    }
}

TEST_F(RunEnd, SelectorResetsTheFrameworkHighScoreOnly) {
    engine::Preferences::SetInt(LevelSelector::kHighScoreKey, 99);
    MyGame::GameManager::high_score = 1234;
    EventCounter reset("HighScoreReset");
    engine::GameObject::Create("Selector")->AddComponent<LevelSelector>()->ResetScore();
    EXPECT_FALSE(engine::Preferences::HasKey(LevelSelector::kHighScoreKey));
    EXPECT_EQ(MyGame::GameManager::high_score, 1234);
    EXPECT_EQ(reset.count, 1);
}

TEST_F(RunEnd, SelectorResumeUnpausesOnlyAPause) {
    auto* selector = engine::GameObject::Create("Selector")->AddComponent<LevelSelector>();
    gm->Pause();
    selector->Resume();
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
    selector->Resume();
    EXPECT_EQ(gm->Status, GameStatus::GameInProgress);
}

}  // namespace
}  // namespace sdtest

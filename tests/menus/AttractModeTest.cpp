#include <fstream>
#include <iterator>

#include "TitleFixture.h"
#include "audio/SoundManager.h"
#include "engine/audio/Audio.h"
#include "hud/GUIManager.h"
#include "engine/physics/BoxCollider.h"
#include "run/GameManager.h"
#include "player/PlayableCharacter.h"
#include "run/LevelManager.h"
#include "scenes/main/HazardKit.h"
#include "runstate/RunTally.h"
#include "scenes/attract/AttractMode.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/Progress.h"
#include "support/TempDir.h"

namespace sdtest {
namespace {

using scenes::AttractMode;
constexpr int kFps = 30;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The title on a saved game (300 coins, stations up to 3 reached, a score history) in a real store file,
// with the attract mode watching.
class AttractTest : public TitleFixture {
protected:
    TempDir dir;
    std::filesystem::path file = dir.path() / engine::Preferences::kFileName;
    AttractMode attract;

    void BeforeLoad() override {
        ASSERT_TRUE(engine::Preferences::Open(file));
        MyCrptPlayerPrefs::SetInt(Pomral::CoinManager::PPK_COINS, 300);
        MyCrptPlayerPrefs::SetInt(MyGame::GameManager::kKeyCurrentStage, 2);
        MyCrptPlayerPrefs::SetInt(MyGame::GameManager::kKeyHighStage, 3);
        MyCrptPlayerPrefs::SetInt(MyGame::GameManager::kKeyHighScore, 1234);
        MyCrptPlayerPrefs::SetInt(MyGame::GameManager::kKeyFirstBonus, 1);
        MyCrptPlayerPrefs::SetString(MyGame::GameManager::kKeyScoreList, "1:1234:20240501");
        ASSERT_TRUE(engine::Preferences::Save());
        MyGame::GameManager::LoadGameData();
    }
    void SetUp() override {
        TitleFixture::SetUp();
        attract.Attach(eng);
    }
    void TearDown() override {
        attract.Detach();
        engine::Preferences::Close();
        TitleFixture::TearDown();
    }

public:
    Pomral::TitleUIManager* title() const { return ui; }

    void Seconds(float s) { Frames(static_cast<int>(s * kFps)); }
    bool InDemo() const { return attract.demoActive() && eng.activeSceneName() == "MainScene"; }
    // Starts a demo after a short wait and lets its run get going.
    void StartDemo() {
        attract.idleSeconds = 1;
        Seconds(1.2f);
        ASSERT_TRUE(InDemo());
        Seconds(6);  // past the countdown
        idleSeconds(AttractMode::kIdleSeconds);
    }
    void idleSeconds(float s) { attract.idleSeconds = s; }
    bool BackOnTitle() const {
        return !attract.demoActive() && eng.activeSceneName() == "TitleScene" && Pomral::TitleUIManager::Instance();
    }
};

// Idle time on the main menu starts a demo; anything that is not idling on the main menu holds it off.
struct IdleCase {
    const char* name;
    // Runs at the start of every second of waiting.
    void (*each)(AttractTest&, int second);
    double frameSeconds;
    int frames;
    bool starts;
};
class AttractIdleTest : public AttractTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(AttractIdleTest, StartsOnlyAfterIdleTimeOnTheMainMenu) {
    const IdleCase& c = GetParam();
    const int perSecond = std::max(1, static_cast<int>(1.0 / c.frameSeconds + 0.5));
    for (int f = 0; f < c.frames; ++f) {
        if (c.each && f % perSecond == 0) c.each(*this, f / perSecond);
        eng.Step(c.frameSeconds);
    }
    eng.Step(c.frameSeconds);  // a scene load happens at the end of the frame that asks for it
    EXPECT_EQ(attract.demoActive(), c.starts);
    EXPECT_EQ(eng.activeSceneName(), c.starts ? "MainScene" : "TitleScene");
    engine::Time::timeScale = 1;
}

void TapCorner(AttractTest&, int s) {
    if (s % 15 == 14) engine::ScriptedInput::Get().Tap(engine::ScriptedInput::Get().frame(), {5, 5});
}
void KeyNow(AttractTest&, int s) {
    if (s % 15 == 14) engine::ScriptedInput::Get().KeyPress(engine::ScriptedInput::Get().frame(), engine::Key::A);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttractIdleTest,
    ::testing::Values(
        IdleCase{"NoInput", nullptr, 1.0 / kFps, 20 * kFps + 2, true},
        IdleCase{"JustShortOfTheTime", nullptr, 1.0 / kFps, 20 * kFps - 3, false},
        IdleCase{"SlowFramesCountInFull", nullptr, 0.2, 101, true},
        IdleCase{"SettingsOpen", [](AttractTest& t, int) { t.title()->ShowSettingsUI(); }, 1.0 / kFps, 25 * kFps, false},
        IdleCase{"StageListOpen", [](AttractTest& t, int s) { if (s == 0) t.title()->ShowStageSelectUI(); }, 1.0 / kFps,
                 25 * kFps, false},
        IdleCase{"ClockStopped", [](AttractTest&, int) { engine::Time::timeScale = 0; }, 1.0 / kFps, 25 * kFps, false},
        IdleCase{"TapEvery15s", &TapCorner, 1.0 / kFps, 25 * kFps, false},
        IdleCase{"KeyEvery15s", &KeyNow, 1.0 / kFps, 25 * kFps, false},
        IdleCase{"WentToTheBackground",
                 [](AttractTest&, int s) {
                     if (s == 12) engine::Application::EnterBackground();
                 },
                 1.0 / kFps, 25 * kFps, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

// A frame after a long stall counts one second at most: coming back after a minute does not start a demo.
TEST_F(AttractTest, ALongStallCountsOneSecond) {
    Seconds(2);
    eng.Step(60.0);
    EXPECT_LE(attract.idleTime(), 3.1f);
    EXPECT_FALSE(attract.demoActive());
}

// A touch, a key or leaving the app ends the demo at once and the title comes back; the touch or key does
// not reach the title (here: a tap where the start button is, Escape that would ask to leave).
struct StopCase {
    const char* name;
    void (*act)(engine::Vec2 startButton);
    AttractMode::EndReason reason;
};
class AttractStopTest : public AttractTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AttractStopTest, EndsTheDemoAndIsNotPassedToTheTitle) {
    const StopCase& c = GetParam();
    const auto start = engine::ui::WidgetLocator::ScreenCentre("StartButton");
    ASSERT_TRUE(start.has_value());
    StartDemo();
    ASSERT_FALSE(HasFatalFailure());
    c.act(*start);
    Frames(2);  // the input arrives in the first frame; the title is there after it
    EXPECT_TRUE(BackOnTitle());
    EXPECT_EQ(attract.lastEnd(), c.reason);
    Frames(30);
    EXPECT_EQ(eng.activeSceneName(), "TitleScene");
    auto* title = Pomral::TitleUIManager::Instance();
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->OpenPanelName(), "menu");
    engine::GameObject* rate = Child(title->mainCanvas.get(), "RateWindow");
    EXPECT_TRUE(rate && !rate->activeSelf());
    // The idle clock starts again from nothing: the next demo comes a full wait later.
    EXPECT_LT(attract.idleTime(), 1.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttractStopTest,
    ::testing::Values(
        StopCase{"TapWhereTheStartButtonIs",
                 [](engine::Vec2 at) { engine::ScriptedInput::Get().Tap(engine::ScriptedInput::Get().frame(), at); },
                 AttractMode::EndReason::Input},
        StopCase{"LongTouch",
                 [](engine::Vec2 at) {
                     auto& in = engine::ScriptedInput::Get();
                     in.TouchDown(in.frame(), 3, at);
                     in.TouchUp(in.frame() + 20, 3, at);
                 },
                 AttractMode::EndReason::Input},
        StopCase{"Escape",
                 [](engine::Vec2) {
                     engine::ScriptedInput::Get().KeyPress(engine::ScriptedInput::Get().frame(), engine::Key::Escape);
                 },
                 AttractMode::EndReason::Input},
        StopCase{"MouseClick",
                 [](engine::Vec2 at) {
                     auto& in = engine::ScriptedInput::Get();
                     in.MouseDown(in.frame(), 0, at);
                     in.MouseUp(in.frame() + 1, 0, at);
                 },
                 AttractMode::EndReason::Input},
        StopCase{"Background", [](engine::Vec2) { engine::Application::EnterBackground(); },
                 AttractMode::EndReason::Background}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The bot's own swipes do not count as a person's touch: left alone, the demo runs until its time is up and
// then brings the title back, where the idle clock starts again.
TEST_F(AttractTest, TheDemoEndsByItselfAndTheNextOneWaitsAgain) {
    attract.idleSeconds = 1;
    attract.demoSeconds = 12;
    Seconds(1.2f);
    ASSERT_TRUE(InDemo());
    Seconds(11);
    EXPECT_TRUE(InDemo());
    Seconds(1.2f);
    EXPECT_TRUE(BackOnTitle());
    EXPECT_EQ(attract.lastEnd(), AttractMode::EndReason::Time);
    EXPECT_EQ(attract.demoRuns(), 1);
    Seconds(0.5f);
    EXPECT_FALSE(attract.demoActive());
    Seconds(1);
    EXPECT_TRUE(InDemo());
    EXPECT_EQ(attract.demoRuns(), 2);
}

// The demo's run in the place of the HUD: the caption in both languages, the run's own widgets out of sight.
TEST_F(AttractTest, TheDemoShowsItsCaptionOverTheRun) {
    StartDemo();
    ASSERT_FALSE(HasFatalFailure());
    engine::GameObject* caption = engine::GameObject::Find("DemoCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(TextAt(caption, "DemoBand/DemoTitle"), "デモプレイ");
    EXPECT_EQ(TextAt(caption, "DemoHintBand/DemoHint"), "タップでタイトルへ");
    auto* hud = Trevik::Kelvor::GUIManager::Instance();
    ASSERT_NE(hud, nullptr);
    engine::Transform* canvas = hud->transform().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(engine::ui::CanvasGroup::EffectiveAlpha(canvas->gameObject()), 0.0f);
    auto* run = Trevik::Kelvor::GameManager::Instance();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Status, Trevik::Kelvor::GameStatus::GameInProgress);
}

// Music and effects play at 30 % of the player's setting during the demo and come back after it; a switch
// that is off stays off.
struct SoundCase {
    const char* name;
    bool musicOn, soundOn;
};
class AttractSoundTest : public AttractTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(AttractSoundTest, LoweredDuringTheDemoAndRestoredAfter) {
    const SoundCase& c = GetParam();
    MyGame::SoundManager::SetMusicOn(c.musicOn);
    MyGame::SoundManager::SetSoundOn(c.soundOn);
    StartDemo();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FLOAT_EQ(engine::MusicPlayer::Get().baseVolume(), c.musicOn ? 0.3f : 0.0f);
    EXPECT_FLOAT_EQ(engine::EffectPlayer::Get().baseVolume(), c.soundOn ? 0.3f : 0.0f);
    engine::ScriptedInput::Get().KeyPress(engine::ScriptedInput::Get().frame(), engine::Key::Space);
    Frames(3);
    ASSERT_TRUE(BackOnTitle());
    EXPECT_FLOAT_EQ(engine::MusicPlayer::Get().baseVolume(), c.musicOn ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(engine::EffectPlayer::Get().baseVolume(), c.soundOn ? 1.0f : 0.0f);
    EXPECT_EQ(MyGame::SoundManager::IsMusicOff(), !c.musicOn);
    EXPECT_EQ(MyGame::SoundManager::IsSoundOff(), !c.soundOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttractSoundTest,
                         ::testing::Values(SoundCase{"BothOn", true, true}, SoundCase{"MusicOff", false, true},
                                           SoundCase{"SoundOff", true, false}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// A demo that picks up coins and reaches a station, or loses all its lives, leaves the store file byte for
// byte as it was and every value in memory as before, coins included; the saves it asked for were held.
struct SaveCase {
    const char* name;
    MyGame::KillMode kill;
    AttractMode::EndReason ending;
};
class AttractSaveTest : public AttractTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    // An obstacle right where the runner stands.
    static void HitTheRunner() {
        auto* lm = Trevik::Kelvor::LevelManager::Instance();
        if (!lm || lm->CurrentPlayableCharacters.empty() || !lm->CurrentPlayableCharacters.front()) return;
        auto* o = engine::GameObject::Create("Obstacle");
        o->tag = "Enemy";
        o->transform().SetPosition(lm->CurrentPlayableCharacters.front()->transform().position() + engine::Vec3{0, 0.6f, 0});
        o->AddComponent<engine::BoxCollider>(engine::Vec3{1, 1, 1})->isTrigger = true;
        scenes::AddObstacle(*o);
    }
};

TEST_P(AttractSaveTest, TheDemoSavesNothing) {
    const SaveCase& c = GetParam();
    MyGame::GameManager::shortMode = 1;
    StageInfoManager::Instance().EditMapReal();
    MyGame::GameManager::killMode = c.kill;
    // The line as laid without the power-ups: with this seed, its demo picks coins before its end.
    Config().RUN_PowerUpsOn = false;
    Frames(2);
    ASSERT_TRUE(engine::Preferences::Save());
    const std::string bytes = Bytes(file);
    const auto coins = Coins();
    const auto scores = MyGame::GameManager::scoreLists.size();
    const auto tally = Trevik::Kelvor::RunTally::pickedCoin;

    attract.idleSeconds = 1;
    attract.demoSeconds = c.kill == MyGame::KillMode::none ? 55 : 200;
    Seconds(1.2f);
    ASSERT_TRUE(InDemo());
    bool sawChange = false;
    for (int s = 0; s < 200 && attract.demoActive(); ++s) {
        // The bot finds the way through the line's patterns: once it has taken coins, a hit now and then that
        // it cannot dodge ends the demo.
        if (c.kill == MyGame::KillMode::kill && sawChange && s % 4 == 3) HitTheRunner();
        Seconds(1);
        const auto* wallet = Pomral::CoinManager::Instance();
        sawChange = sawChange || (wallet && wallet->stageCoins > 0) || MyGame::GameManager::currentStageNumber != 2;
    }
    ASSERT_TRUE(BackOnTitle());
    EXPECT_EQ(attract.lastEnd(), c.ending) << attract.demoTime();
    EXPECT_TRUE(sawChange);
    EXPECT_GT(attract.lastDemo().coins, 0);
    if (c.kill == MyGame::KillMode::none) {
        EXPECT_GT(attract.lastDemo().stations, 0);
    } else {
        EXPECT_GT(attract.lastDemo().livesLost, 0);
    }
    EXPECT_GT(attract.heldDuringDemo(), 0);
    EXPECT_EQ(attract.savedDuringDemo(), 0);

    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 2);
    EXPECT_EQ(MyGame::GameManager::highStageNumber, 3);
    EXPECT_EQ(MyGame::GameManager::high_score, 1234);
    EXPECT_EQ(MyGame::GameManager::scoreLists.size(), scores);
    EXPECT_EQ(MyGame::GameManager::firstBonusGetted, 1);
    EXPECT_EQ(Trevik::Kelvor::RunTally::pickedCoin, tally);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(Pomral::CoinManager::PPK_COINS), 300);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(MyGame::GameManager::kKeyCurrentStage), 2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // The title shows the player's own total again, and a save now writes nothing new.
    Frames(2);
    EXPECT_EQ(Coins(), 300);
    ASSERT_TRUE(engine::Preferences::Save());
    EXPECT_EQ(Bytes(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttractSaveTest,
    ::testing::Values(SaveCase{"StationReached", MyGame::KillMode::none, AttractMode::EndReason::Time},
                      SaveCase{"GameOver", MyGame::KillMode::kill, AttractMode::EndReason::GameOver}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Whatever a demo run adds up (seconds run, power-ups, hints, the end screen's bonus) is the demo's own: the
// progress in memory is the same value afterwards, field for field.
TEST_F(AttractTest, TheDemoLeavesTheProgressValueAsItFoundIt) {
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    Frames(2);
    const MyGame::Progress before = MyGame::Progress::current;
    attract.demoSeconds = 12;
    StartDemo();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(Trevik::Kelvor::RunTally::secondsRunning, before.tallies.secondsRunning);
    for (int s = 0; s < 20 && attract.demoActive(); ++s) Seconds(1);
    ASSERT_TRUE(BackOnTitle());
    Frames(2);
    EXPECT_EQ(Trevik::Kelvor::RunTally::secondsRunning, before.tallies.secondsRunning);
    EXPECT_TRUE(MyGame::Progress::current == before);
}

// Killed in the middle of a demo (no end, no undo): the file holds the state from before it.
TEST_F(AttractTest, AKillInTheMiddleOfADemoLeavesTheSaveFromBefore) {
    MyGame::GameManager::killMode = MyGame::KillMode::kill;
    StartDemo();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(20);
    // What quitting does, then the next launch reading the file.
    Trevik::Kelvor::GameManager::OnApplicationQuit();
    engine::Application::EnterBackground();
    engine::Preferences::Save();
    engine::Preferences::Close();
    ASSERT_TRUE(engine::Preferences::Open(file));
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(Pomral::CoinManager::PPK_COINS), 300);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt(MyGame::GameManager::kKeyCurrentStage), 2);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString(MyGame::GameManager::kKeyScoreList).find("1234") != std::string::npos, true);
}

}  // namespace
}  // namespace sdtest

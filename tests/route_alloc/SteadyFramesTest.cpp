// Frames of a running stage allocate nothing once the pool is preloaded: patterns are taken from it and
// handed back, panels are dressed again, pickups are collected, and nothing is created.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/TextBase.h"
#include "hud/GUIManager.h"
#include "player/KillsPlayerOnTouch.h"
#include "run/AutoPilot.h"
#include "player/PlayableCharacter.h"
#include "player/InvincibleStar.h"
#include "route/DistanceSpawnerEx.h"
#include "run/KillReplay.h"
#include "scenes/main/HazardKit.h"
#include "runstate/RunTally.h"
#include "route/StageInfoManager.h"
#include "route/StagePooler.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "run/Missions.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A new player's process (nothing stored: no coins, no goals) with the main scene of stage 3 loaded,
// obstacles harmless.
void LoadStage(engine::Engine& eng) {
    engine::ProcessState::ResetAll();
    engine::Preferences::Close();
    engine::Debug::enabled = false;
    engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
    engine::Random::InitState(5);
    MyGame::GameManager::currentStageNumber = 3;
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    engine::Application::systemLanguage = engine::SystemLanguage::Japanese;
    MyGame::SettingsManager::Initialize();
    StageInfoManager::Instance().Initialize();
    scenes::RegisterAll();
    eng.LoadSceneNow("MainScene");
}

TEST(SteadyFrames, ARunningStageAllocatesNothingPerFrame) {
    engine::Engine eng;
    LoadStage(eng);
    auto* lm = Trevik::Kelvor::LevelManager::Instance();
    auto* gm = Trevik::Kelvor::GameManager::Instance();
    ASSERT_TRUE(lm && gm);
    lm->StartCountdown = 0;
    // Warm: the first patterns come and go, every kind of panel has been dressed once, speed at its cap.
    eng.Run(900);
    ASSERT_EQ(gm->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    auto* pool = engine::GameObject::FindObjectOfType<StagePooler>(true);
    auto* spawner = engine::GameObject::FindObjectOfType<Trevik::Kelvor::DistanceSpawnerEx>(true);
    const size_t copies = pool->pooledObjects.size();
    int placedBefore = 0;
    for (const auto& [name, count] : spawner->spawnedCounts()) placedBefore += count;

    // Every frame counts, those with events too: the bot changes lanes and collects coins, runs into
    // obstacles (harmless here, they only blink), a swipe up jumps, and a star is picked twice. A coin saves the wallet encrypted,
    // plays its sound, shows its burst and rises; none of that may allocate. Only the two frames in which the
    // star's trail is made and destroyed (as invincibility starts and ends) are left out.
    using Trevik::Kelvor::RunTally;
    auto* runner = lm->CurrentPlayableCharacters.front().get();
    ASSERT_NE(runner, nullptr);
    // The headless sound device's log (the record tests read) keeps only its newest entry here, so it is full
    // and reuses its entry before the counted frames; with its usual 1024 entries it fills for a long while.
    if (engine::AudioLog* log = engine::AudioSystem::Get().log()) *log = engine::AudioLog(1);
    auto& script = engine::ScriptedInput::Get();
    // A first jump (its sound is read from disk once), the bot's first swipes and coins, outside the count:
    // lists grow to their size once.
    script.Swipe(script.frame() + 1, engine::SwipeDirection::Up);
    eng.Run(60);
    Trevik::Kelvor::AutoPilot bot;
    bot.Attach(eng);
    script.Swipe(script.frame() + 30, engine::SwipeDirection::Up);
    // A first star too, and its whole invincibility: its materials are made the runner's own once, and
    // every sound it plays has been logged once.
    auto* star = scenes::AddStar(*engine::GameObject::Create("Star"));
    star->TriggerEnter(runner->gameObject());
    eng.Run(450);
    ASSERT_FALSE(lm->isInvincible);
    const int coinsBefore = RunTally::pickedCoin, starsBefore = RunTally::pickedStar;
    const float groundY = runner->transform().position().y;
    float highest = groundY;
    long allocations = 0;
    int trailFrames = 0;
    for (int f = 0; f < 600; ++f) {
        if (f == 100 || f == 400) script.Swipe(script.frame(), engine::SwipeDirection::Up);
        if (f == 200 || f == 250) star->gameObject().SetActive(true);  // back in place, as the spawner reuses it
        const engine::GameObject* trail = lm->InvincibleRunEffectObj.get();
        gAllocations = 0;
        gCounting = true;
        if (f == 200 || f == 250) star->TriggerEnter(runner->gameObject());  // the second while invincible
        eng.Step(1.0 / 30);
        gCounting = false;
        if (lm->InvincibleRunEffectObj.get() != trail)
            ++trailFrames;
        else
            allocations += gAllocations;
        highest = std::max(highest, runner->transform().position().y);
    }
    EXPECT_LE(trailFrames, 2);
    bot.Detach();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(RunTally::pickedCoin - coinsBefore, 3);
    EXPECT_GE(RunTally::pickedStar - starsBefore, 2);
    EXPECT_GT(bot.swipes(), 3);             // lane changes
    EXPECT_GT(highest, groundY + 0.5f);     // a jump

    int placed = 0;
    for (const auto& [name, count] : spawner->spawnedCounts()) placed += count;
    EXPECT_EQ(pool->pooledObjects.size(), copies);
    EXPECT_GT(placed - placedBefore, 15);  // the frames did spawn and recycle
    EXPECT_EQ(gm->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    // The last seconds were being kept for the replay through all those frames.
    ASSERT_NE(Trevik::Kelvor::KillReplay::Instance(), nullptr);
    EXPECT_EQ(Trevik::Kelvor::KillReplay::Instance()->frameCount(), 150);
}

// Nothing is made ready by running the event once beforehand: from the end of the countdown every frame
// counts, and each event of a run happens in them for the first time in the process. The bot swipes and
// collects coins (the wallet's first save, for a player with none stored), an obstacle is passed close
// (the popups' first showing, the near-miss sound's first playing), and a goal is reached (its save, its
// message, its coins counted up on the HUD).
TEST(SteadyFrames, TheFirstEventsOfARunAllocateNothing) {
    engine::Engine eng;
    LoadStage(eng);
    auto* lm = Trevik::Kelvor::LevelManager::Instance();
    auto* gm = Trevik::Kelvor::GameManager::Instance();
    auto* hud = Trevik::Kelvor::GUIManager::Instance();
    ASSERT_TRUE(lm && gm && hud);
    for (int f = 0; f < 600 && gm->Status != Trevik::Kelvor::GameStatus::GameInProgress; ++f) eng.Step(1.0 / 30);
    ASSERT_EQ(gm->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    auto* obstacle = engine::GameObject::FindObjectOfType<Trevik::Kelvor::KillsPlayerOnTouch>(true);
    ASSERT_NE(obstacle, nullptr);
    engine::GameObject* closePass = engine::GameObject::Create("Close pass");
    closePass->tag = "SensorEx";
    Trevik::Kelvor::AutoPilot bot;
    bot.Attach(eng);
    engine::ScriptedInput::Get();  // the bot's fingers, which stand in for the platform's: made before

    using Trevik::Kelvor::RunTally;
    using Trevik::Kelvor::Missions;
    const int coinsBefore = RunTally::pickedCoin, closeBefore = RunTally::nearMissExcellent;
    const int goalsBefore = Missions::completed();
    long allocations = 0;
    for (int f = 0; f < 600; ++f) {
        gAllocations = 0;
        gCounting = true;
        if (f == 100 || f == 400) obstacle->TriggerExit(*closePass);
        if (f == 250) Missions::Report(Trevik::Kelvor::MissionKind::Jumps, 1000);
        eng.Step(1.0 / 30);
        gCounting = false;
        allocations += gAllocations;
        if (gAllocations > 0) ADD_FAILURE() << gAllocations << " allocations in frame " << f;
    }
    bot.Detach();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(gm->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    EXPECT_GT(RunTally::pickedCoin - coinsBefore, 3);
    EXPECT_GT(bot.swipes(), 3);
    EXPECT_EQ(RunTally::nearMissExcellent - closeBefore, 2);
    EXPECT_EQ(Missions::completed() - goalsBefore, 1);
    // The goal's message, put together in its room, reads as it always did.
    auto* message = hud->MessageText->GetComponent<engine::ui::TextBase>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, TextManager::Get(TextManager::KEY::MISSION_DONE) + " +100");
}

}  // namespace

// Frames of a running stage allocate nothing once the pool is preloaded: patterns are taken from it and
// handed back, panels are dressed again, and nothing is created.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "route/DistanceSpawnerEx.h"
#include "run/KillReplay.h"
#include "run/RunTally.h"
#include "route/StageInfoManager.h"
#include "route/StagePooler.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "text/SettingsManager.h"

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

TEST(SteadyFrames, ARunningStageAllocatesNothingPerFrame) {
    engine::ProcessState::ResetAll();
    engine::Preferences::Close();
    engine::Debug::enabled = false;
    engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
    engine::Random::InitState(5);
    MyGame::GameManager::ResetState();
    MyGame::GameManager::currentStageNumber = 3;
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    engine::Application::systemLanguage = engine::SystemLanguage::Japanese;
    MyGame::SettingsManager::Initialize();
    StageInfoManager::Instance().Initialize();
    engine::Engine eng;
    scenes::RegisterAll();
    eng.LoadSceneNow("MainScene");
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

    // A pickup, a near miss or a hit is an event, not a steady frame: its effect copy, its saved coin and
    // its rise allocate, and so does the star's invincibility (its blinks and shader swaps). Every other frame allocates nothing.
    using Trevik::Kelvor::RunTally;
    auto events = [] {
        return RunTally::pickedCoin + RunTally::pickedStar + RunTally::pickedSpeed + RunTally::pickedSwitch +
               RunTally::nearMissNice + RunTally::nearMissExcellent + RunTally::smashed + RunTally::livesLost;
    };
    long steadyAllocations = 0;
    int steadyFrames = 0;
    for (int f = 0; f < 600; ++f) {
        const int before = events();
        const bool invincibleBefore = lm->isInvincible;
        gAllocations = 0;
        gCounting = true;
        eng.Step(1.0 / 30);
        gCounting = false;
        if (events() != before || invincibleBefore || lm->isInvincible) continue;
        ++steadyFrames;
        steadyAllocations += gAllocations;
    }
    EXPECT_GT(steadyFrames, 250);

    int placed = 0;
    for (const auto& [name, count] : spawner->spawnedCounts()) placed += count;
    EXPECT_EQ(steadyAllocations, 0);
    EXPECT_EQ(pool->pooledObjects.size(), copies);
    EXPECT_GT(placed - placedBefore, 15);  // the frames did spawn and recycle
    EXPECT_EQ(gm->Status, Trevik::Kelvor::GameStatus::GameInProgress);
    // The last seconds were being kept for the replay through all those frames.
    ASSERT_NE(Trevik::Kelvor::KillReplay::Instance(), nullptr);
    EXPECT_EQ(Trevik::Kelvor::KillReplay::Instance()->frameCount(), 150);
}

}  // namespace

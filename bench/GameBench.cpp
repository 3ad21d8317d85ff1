// Figures of the game's logic, headless: start-up, the key derivation, the encrypted store, and one frame
// of a running stage with its heap allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/StringEncryptor.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void Quiet() {
    engine::Debug::enabled = false;
    engine::Preferences::Close();
    engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
}

void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        engine::Bytes key, iv;
        StringEncryptor::GenerateKeyFromPassword(256, key, 128, iv);
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);

void BM_EncryptedSetGet(benchmark::State& state) {
    Quiet();
    int i = 0;
    for (auto _ : state) {
        MyCrptPlayerPrefs::SetInt("COINS", ++i);
        benchmark::DoNotOptimize(MyCrptPlayerPrefs::GetInt("COINS"));
    }
}
BENCHMARK(BM_EncryptedSetGet)->Unit(benchmark::kMicrosecond);

// Start-up as the program runs it: progress loaded, texts, route map, then the main scene built.
void BM_StartUpAndSceneLoad(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        engine::Engine eng;
        MyGame::GameManager::InitializeBeforeSceneLoad();
        scenes::RegisterAll();
        eng.LoadSceneNow("MainScene");
        eng.Step(1.0 / 30);
    }
}
BENCHMARK(BM_StartUpAndSceneLoad)->Unit(benchmark::kMillisecond);

// One frame of a stage in progress at full speed, with lane changes going on; reports heap allocations
// per frame once the run has settled.
void BM_StageFrame(benchmark::State& state) {
    Quiet();
    engine::Engine eng;
    MyGame::GameManager::InitializeBeforeSceneLoad();
    scenes::RegisterAll();
    eng.LoadSceneNow("MainScene");
    auto* lm = Trevik::Kelvor::LevelManager::Instance();
    lm->StartCountdown = 0;
    eng.Run(300);  // warm: speed at its cap, pools and caches filled
    auto& script = engine::ScriptedInput::Get();
    long frames = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (frames % 45 == 0) {
            state.PauseTiming();
            script.Swipe(script.frame(), frames % 90 == 0 ? engine::SwipeDirection::Left : engine::SwipeDirection::Right);
            state.ResumeTiming();
        }
        long before = gAllocations.load(std::memory_order_relaxed);
        eng.Step(1.0 / 30);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["status"] = static_cast<double>(Trevik::Kelvor::GameManager::Instance()->Status);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

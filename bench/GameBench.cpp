// Figures of the game's logic, headless: start-up, the key derivation, the encrypted store, one frame of a
// running stage with its heap allocations, and the UI layout's share of that frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Stage.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderWorld.h"
#include "run/GameManager.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/StringEncryptor.h"

namespace {

// With --benchmark_repetitions=N each case reports its spread as well as its middle.
void Spread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        engine::Bytes key, iv;
        StringEncryptor::GenerateKeyFromPassword(256, key, 128, iv);
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->Apply(Spread);

void BM_EncryptedSetGet(benchmark::State& state) {
    engine::Engine eng;
    bench::PrepareProcess();
    int i = 0;
    for (auto _ : state) {
        MyCrptPlayerPrefs::SetInt("COINS", ++i);
        benchmark::DoNotOptimize(MyCrptPlayerPrefs::GetInt("COINS"));
    }
}
BENCHMARK(BM_EncryptedSetGet)->Unit(benchmark::kMicrosecond)->Apply(Spread);

// Start-up as the program runs it: progress loaded, texts, route map, then the main scene built.
void BM_StartUpAndSceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine eng;
        bench::PrepareProcess();
        bench::LoadMainScene(eng, true);
        eng.Step(1.0 / 30);
    }
}
BENCHMARK(BM_StartUpAndSceneLoad)->Unit(benchmark::kMillisecond)->Apply(Spread);

// One frame of a stage in progress at full speed, with lane changes going on: heap allocations per frame
// once the run has settled, the UI layout's share of the frame, and what the frame would draw. Obstacles let
// the runner through, so every frame measured is one of the run, not of the game-over screen; a frame after
// which the run is not in progress fails the case.
void BM_StageFrame(benchmark::State& state) {
    engine::Engine eng;
    bench::PrepareProcess();
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    bench::LayoutClock layout;
    layout.Arm(eng);
    bench::LoadMainScene(eng, false);
    layout.Close(eng);
    eng.Run(300);  // warm: speed at its cap, pools and caches filled
    layout.Reset();
    auto& script = engine::ScriptedInput::Get();
    long frames = 0;
    long allocations = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        if (frames % 45 == 0) {
            state.PauseTiming();
            script.Swipe(script.frame(),
                         frames % 90 == 0 ? engine::SwipeDirection::Left : engine::SwipeDirection::Right);
            state.ResumeTiming();
        }
        const long before = bench::ThreadAllocations();
        const auto start = std::chrono::steady_clock::now();
        eng.Step(1.0 / 30);
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::ThreadAllocations() - before;
        ++frames;
        const auto* gm = Trevik::Kelvor::GameManager::Instance();
        if (!gm || gm->Status != Trevik::Kelvor::GameStatus::GameInProgress) {
            const std::string why = "the run was not in progress after frame " + std::to_string(frames) +
                                    " measured (status " + std::to_string(gm ? static_cast<int>(gm->Status) : -1) + ")";
            state.SkipWithError(why.c_str());
            break;
        }
    }
    const auto n = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["ui_layout_us"] = layout.seconds() * 1e6 / n;
    state.counters["ui_layout_share"] = stepSeconds > 0 ? layout.seconds() / stepSeconds : 0;
    const engine::RenderStats drawn = engine::RenderWorld::Get().CountFrame();
    state.counters["draws"] = drawn.drawCalls;
    state.counters["instanced_draws"] = drawn.instancedDraws;
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
    state.counters["status"] = static_cast<double>(Trevik::Kelvor::GameManager::Instance()->Status);
}
// The first stage's station comes about 940 frames after the warm-up: a fixed count stays short of it.
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Apply(Spread);

}  // namespace

/*
 * Plays the main scene headless at a fixed step of 1/30 second and measures it. HeadlessStage lets
 * the bot run one seeded stage and collects times and allocations frame by frame;
 * SwipeToLaneFrames scripts one swipe and counts the frames until the runner moves. Each call
 * builds its own engine, prepares the process, seeds the random numbers and only then loads the
 * scene.
 */
#include "bench/WholeStage.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "bench/Allocations.h"
#include "bench/Stage.h"
#include "engine/core/Core.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "run/AutoPilot.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "player/PlayableCharacter.h"
#include "runstate/RunTally.h"

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;
using Trevik::Kelvor::GameStatus;

// -1 means there is no GameManager at the moment.
int StatusNow() {
    const auto* gm = Trevik::Kelvor::GameManager::Instance();
    return gm ? static_cast<int>(gm->Status) : -1;
}
}  // namespace

// Stops at a reached station, at game over or after maxFrames. With maxFrames 1000, warmFrames 300
// and the end at index 700, frameMs holds 701 samples and each steady list 400, for indices 300 to
// 699.
StageFigures HeadlessStage(unsigned long long seed, int maxFrames, int warmFrames) {
    StageFigures f;
    const std::filesystem::path data = FreshFolder("stage");
    {
        // This scope ends the bot and the engine before the data folder is deleted below.
        engine::Engine eng;
        PrepareProcess(data);
        // Seeded after the preparation and before the load, so random draws made while the scene
        // is built already follow the seed.
        engine::Random::InitState(seed);
        LoadMainScene(eng, true);
        Trevik::Kelvor::AutoPilot bot;
        bot.Attach(eng);
        // The tally is static and can start above 0, so the end is judged by its growth: from 2,
        // the stage is over at 3.
        const int stationsBefore = Trevik::Kelvor::RunTally::stationsReached;
        // Filled in place: the samples must not allocate while they are taken.
        f.frameMs.reserve(static_cast<size_t>(maxFrames));
        f.steadyAllocs.reserve(static_cast<size_t>(maxFrames));
        f.steadyOurs.reserve(static_cast<size_t>(maxFrames));
        f.steadyMallocOurs.reserve(static_cast<size_t>(maxFrames));
        f.steadyMallocOther.reserve(static_cast<size_t>(maxFrames));
        for (int i = 0; i < maxFrames; ++i) {
            const bool steady = i >= warmFrames;
            const long before = ThreadAllocations();
            // Only an allocation walks the stack, so a frame that allocates nothing is timed as it is.
            if (steady) {
                TraceFrame(i);
                BeginSplit();
            }
            const auto start = Clock::now();
            eng.Step(1.0 / 30);
            const auto end = Clock::now();
            // Read straight after the step, so the bookkeeping that follows is not counted as the
            // frame's.
            const long allocs = ThreadAllocations() - before;
            f.frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            const AllocationSplit split = steady ? EndSplit() : AllocationSplit{};
            ++f.frames;
            const int status = StatusNow();
            const bool ended = Trevik::Kelvor::RunTally::stationsReached > stationsBefore ||
                               status == static_cast<int>(GameStatus::GameOver);
            // The frame that ends the stage (it saves the progress and raises the end screen) is counted on
            // its own: it is not a frame of the running stage.
            if (ended) {
                f.endAllocs = static_cast<double>(allocs);
                f.endOurs = static_cast<double>(split.cxx.ours);
                f.stationReached = Trevik::Kelvor::RunTally::stationsReached > stationsBefore;
                break;
            }
            if (steady) {
                f.steadyAllocs.push_back(static_cast<double>(allocs));
                f.steadyOurs.push_back(static_cast<double>(split.cxx.ours));
                f.steadyMallocOurs.push_back(static_cast<double>(split.c.ours));
                // Driver allocations are put with the others, leaving steadyMallocOurs to the
                // game's own.
                f.steadyMallocOther.push_back(static_cast<double>(split.c.other + split.c.driver));
            }
        }
        f.status = StatusNow();
        bot.Detach();
    }
    std::error_code ec;
    // A failed removal is ignored: it leaves a folder behind but does not touch the figures.
    std::filesystem::remove_all(data, ec);
    return f;
}

// Returns 0 if the runner moves in the first step after the touch frame, 2 if in the third. The
// result is -1 when there is no runner or it has not moved within 30 steps.
int SwipeToLaneFrames(unsigned long long seed) {
    engine::Engine eng;
    PrepareProcess();
    engine::Random::InitState(seed);
    LoadMainScene(eng, false);
    eng.Run(150);  // under way, at speed
    auto* lm = Trevik::Kelvor::LevelManager::Instance();
    if (!lm || lm->CurrentPlayableCharacters.empty() || !lm->CurrentPlayableCharacters.front()) return -1;
    engine::GameObject& runner = lm->CurrentPlayableCharacters.front()->gameObject();
    auto& script = engine::ScriptedInput::Get();
    const int down = script.frame();
    script.Swipe(down, engine::SwipeDirection::Left);
    const float z0 = runner.transform().position().z;
    eng.Step(1.0 / 30);  // the finger goes down; nothing to read yet
    for (int n = 0; n < 30; ++n) {
        eng.Step(1.0 / 30);
        // Lanes lie along z. The small threshold catches the start of the movement, not the
        // arrival in the next lane.
        if (std::fabs(runner.transform().position().z - z0) > 1e-4f) return n;
    }
    return -1;
}

}  // namespace bench

#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "state/Progress.h"

namespace Trevik::Kelvor {

enum class MissionKind : int { CoinsInRun, ReachStation, NearMissesInRun, Jumps, CleanStation, PowerUps };

struct MissionGoal {
    MissionKind kind = MissionKind::CoinsInRun;
    int target = 1;
    int reward = 0;
};

// Three goals at a time. A completed goal pays its coins and the next goal of the list takes its place;
// every third completed goal raises the permanent score multiplier by one. Kept in the progress value and
// stored encrypted under keys of its own. A completion and its coins reach the
// disk in one save at once; the rest of the progress is written whenever the game data is saved.
class Missions {
public:
    using Goals = MyGame::Progress::Goals;
    static constexpr int kSlots = Goals::kSlots;
    static constexpr int kGoalsPerSet = 3;
    static constexpr int kMaxLevel = 30;
    static constexpr const char* kKeySlots = Goals::kKeySlots;
    static constexpr const char* kKeyNext = Goals::kKeyNext;
    static constexpr const char* kKeyCompleted = Goals::kKeyCompleted;

    using Slot = MyGame::MissionSlot;

    // The n-th goal of the endless list: the catalogue again and again, each round with higher targets and
    // rewards.
    static MissionGoal Goal(int index);
    // "Collect 150 coins in one run", in the display language.
    static std::string Describe(const MissionGoal& goal);

    static bool Enabled();
    // Reads the stored goals once (again after ResetClassState); a stored value out of range starts afresh.
    static void Load();
    static const std::array<Slot, kSlots>& slots();
    static int completed();
    static int completedSinceStart() { return goals_.completedSinceStart; }
    // Sets completed: 1, 2, 3 ... (1 before the first set).
    static int multiplier();
    static float ScoreMultiplier();

    // A figure of the run reached `value` (for the kinds counted per run: this run's total; for the others
    // the total so far is kept here and `value` adds to it, except ReachStation, which takes the station).
    static void Report(MissionKind kind, int value);
    // A new run: the per-run goals start from 0 again.
    static void RunStarted();
    // Writes the goals into the store (not to the disk); the game data's save calls it.
    static void Write();

    // Runs when a goal completes, with its reward (the HUD's message).
    static std::function<void(const MissionGoal&)> onCompleted;

    static void ResetClassState();

private:
    static void Complete(int slot);
    static Goals& goals_;
};

}  // namespace Trevik::Kelvor

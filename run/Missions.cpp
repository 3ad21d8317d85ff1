/*
 * Keeps the current goals, moves them on from reported figures and pays for the completed ones.
 * Report matches a figure to the slots of its kind, and a slot that reaches its target goes to
 * Complete, which refills it from the endless list, pays and saves. A slot stores only a goal
 * index and its progress; target and reward are worked out by Goal each time. The state lives in
 * the shared progress value, and the entry points that use it call Load first.
 */
#include "run/Missions.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "ads/RemoteConfigManager.h"
#include "characters/CoinManager.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "route/StageInfoManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "text/TextManager.h"

namespace Trevik::Kelvor {

Missions::Goals& Missions::goals_ = MyGame::Progress::current.goals;
std::function<void(const MissionGoal&)> Missions::onCompleted;

namespace {
const bool registered = engine::ProcessState::Register("Missions", [] { Missions::onCompleted = nullptr; });

// One round of goals; each later round asks more and pays more.
constexpr MissionGoal kCatalogue[] = {
    {MissionKind::CoinsInRun, 100, 100},    {MissionKind::NearMissesInRun, 25, 100}, {MissionKind::Jumps, 30, 100},
    {MissionKind::ReachStation, 3, 150},    {MissionKind::CleanStation, 2, 150},     {MissionKind::PowerUps, 4, 150},
    {MissionKind::CoinsInRun, 250, 200},    {MissionKind::NearMissesInRun, 60, 200}, {MissionKind::ReachStation, 6, 250},
    {MissionKind::Jumps, 100, 200},         {MissionKind::CleanStation, 4, 250},     {MissionKind::CoinsInRun, 400, 300},
};
constexpr int kCatalogueSize = static_cast<int>(std::size(kCatalogue));
constexpr int kLastIndex = Missions::Goals::kLastIndex;

bool PerRun(MissionKind k) { return k == MissionKind::CoinsInRun || k == MissionKind::NearMissesInRun; }

// Upper limit for station targets; a last station of 1 or less is taken as no usable figure and
// gives 17.
int LastStation() {
    const int last = StageInfoManager::getLastStationNum();
    return last > 1 ? last : 17;
}
}  // namespace

void Missions::ResetClassState() {
    // goals_ is a reference, so this overwrites the goals inside the shared progress value and
    // does not rebind it.
    goals_ = Goals{};
    onCompleted = nullptr;
}

// Index 14 is entry 2 of round 1: 30 jumps for 100 coins becomes 60 jumps for 150. Station targets
// grow by 5 a round instead and stop at the last station. The reward stops growing after round 20.
MissionGoal Missions::Goal(int index) {
    index = std::clamp(index, 0, kLastIndex);
    MissionGoal g = kCatalogue[index % kCatalogueSize];
    const int round = index / kCatalogueSize;
    if (g.kind == MissionKind::ReachStation)
        g.target = std::min(LastStation(), g.target + 5 * round);
    else
        g.target += g.target * round;
    g.reward += 50 * std::min(round, 20);
    return g;
}

std::string Missions::Describe(const MissionGoal& g) {
    using K = TextManager::KEY;
    K key = K::MISSION_COINS;
    switch (g.kind) {
        case MissionKind::CoinsInRun: key = K::MISSION_COINS; break;
        case MissionKind::ReachStation: key = K::MISSION_STATION; break;
        case MissionKind::NearMissesInRun: key = K::MISSION_NEAR_MISSES; break;
        case MissionKind::Jumps: key = K::MISSION_JUMPS; break;
        case MissionKind::CleanStation: key = K::MISSION_CLEAN; break;
        case MissionKind::PowerUps: key = K::MISSION_POWER_UPS; break;
    }
    std::string pattern;
    try {
        pattern = TextManager::Get(key);
    } catch (const std::out_of_range&) {
        // A text missing from the table gives an empty description instead of an exception in the
        // caller.
        return {};
    }
    std::string name;
    if (g.kind == MissionKind::ReachStation) {
        const auto& infos = StageInfoManager::Instance().StageInfos;
        const int at = StageInfoManager::getIndexByNumber(g.target);
        // A station without an entry in the stage list is shown by its number.
        name = at >= 0 && at < static_cast<int>(infos.size()) && infos[static_cast<size_t>(at)]
                   ? infos[static_cast<size_t>(at)]->GetLocalName()
                   : engine::NumberText::FromInt(g.target);
    }
    char text[160];
    // The translated text is itself the format: it must hold one %s for a station goal and one %d
    // for the other kinds. Results longer than 159 bytes are cut.
    if (g.kind == MissionKind::ReachStation)
        std::snprintf(text, sizeof text, pattern.c_str(), name.c_str());
    else
        std::snprintf(text, sizeof text, pattern.c_str(), g.target);
    return text;
}

bool Missions::Enabled() {
    const RemoteConfigManager* config = RemoteConfigManager::instance();
    // Without a config the goals are on.
    return !config || config->RUN_MissionsOn;
}

void Missions::Load() {
    // Reading again would replace progress not yet written, hence the flag.
    if (!goals_.read) goals_.Read();
}

const std::array<Missions::Slot, Missions::kSlots>& Missions::slots() {
    Load();
    return goals_.slots;
}

int Missions::completed() {
    Load();
    return goals_.completed;
}

// 7 completed goals give 1 + 7 / 3 = 3; the highest value is 31.
int Missions::multiplier() { return 1 + std::min(completed() / kGoalsPerSet, kMaxLevel); }

float Missions::ScoreMultiplier() { return Enabled() ? static_cast<float>(multiplier()) : 1.0f; }

// One report can move several slots, as two may hold goals of the same kind. A slot refilled
// during the loop is not tested again with this value.
void Missions::Report(MissionKind kind, int value) {
    if (!Enabled()) return;
    Load();
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = goals_.slots[static_cast<size_t>(i)];
        const MissionGoal g = Goal(s.goal);
        if (g.kind != kind) continue;
        // Per-run totals replace the progress, so a goal that arrives mid-run counts the whole run
        // at the next report. A station keeps the highest one reached. The other kinds add up, in
        // 64 bits so that the sum stops at the int limit instead of overflowing.
        if (PerRun(kind) || kind == MissionKind::ReachStation)
            s.progress = std::max(kind == MissionKind::ReachStation ? s.progress : 0, value);
        else
            s.progress = static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(), 1LL * s.progress + value));
        if (s.progress >= g.target) Complete(i);
    }
}

// Only per-run goals go back to 0; jumps, clean stations, power-ups and the best station carry
// over between runs.
void Missions::RunStarted() {
    Load();
    for (Slot& s : goals_.slots)
        if (PerRun(Goal(s.goal).kind)) s.progress = 0;
    // A goal reached in play saves in its frame: its text's room and the stored entries (a new player has
    // none; the goals written here read back as the missing ones do) are made now, before play.
    Goals::ReserveText();
    if (Enabled() && !engine::Preferences::HasKey(kKeySlots)) Write();
}

void Missions::Complete(int i) {
    // Copied before the slot is overwritten, since the reward, the log and the callback below
    // still need the finished goal.
    const MissionGoal done = Goal(goals_.slots[static_cast<size_t>(i)].goal);
    goals_.slots[static_cast<size_t>(i)] = {goals_.next, 0};
    // At the end of the index range the last goal is handed out again and again.
    goals_.next = std::min(goals_.next + 1, kLastIndex);
    goals_.completed = std::min(goals_.completed + 1, kLastIndex);
    ++goals_.completedSinceStart;
    if (auto* wallet = Pomral::CoinManager::Instance()) wallet->AddCoins(done.reward);
    // The goal, its replacement and its coins reach the disk in one save: a process killed at any moment
    // has the goal either open and unpaid or done and paid.
    Write();
    engine::Preferences::Save();
    if (engine::Debug::enabled) engine::Debug::Log("Mission complete: " + Describe(done));
    // Called last, so a listener that reads the slots or the multiplier sees the state after the
    // completion.
    if (onCompleted) onCompleted(done);
}

void Missions::Write() { goals_.Write(); }

}  // namespace Trevik::Kelvor

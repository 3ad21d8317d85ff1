/*
 * Turns the counters of a run into goal reports. Start notes where each tally stands, and Update
 * compares the tallies with the last values seen and calls Missions::Report for those that moved;
 * jumps arrive as events instead. While Counting is false the last seen values stay as they are,
 * so tally growth in that time is reported on the first frame that counts again.
 */
#include "run/MissionTracker.h"

#include "engine/core/ProcessState.h"
#include "player/PowerUps.h"
#include "run/Missions.h"
#include "runstate/RunTally.h"
#include "state/GameManager.h"

namespace Trevik::Kelvor {

std::function<bool()> MissionTracker::CountingAllowed;

namespace {
const bool registered = engine::ProcessState::Register("MissionTracker", [] { MissionTracker::CountingAllowed = nullptr; });

std::int32_t PowerUpsPicked() {
    std::int32_t n = 0;
    for (int p : PowerUps::Tally::picked) n += p;
    return n;
}
}  // namespace

bool MissionTracker::Counting() const { return Missions::Enabled() && (!CountingAllowed || CountingAllowed()); }

void MissionTracker::Start() {
    // The tallies run on across retries: this run counts from here.
    coins0_ = RunTally::pickedCoin;
    nearMiss0_ = RunTally::nearMissNice + RunTally::nearMissExcellent;
    powerUps0_ = PowerUpsPicked();
    stations_ = RunTally::stationsReached;
    livesAtStretch_ = RunTally::livesLost;
    station_ = MyGame::GameManager::highStageNumber;
    coins_ = nearMiss_ = 0;
    powerUps_ = powerUps0_;
    // The starting values above are taken even when counting is off, because Update may find it on
    // later in the same run.
    if (!Counting()) return;
    Missions::RunStarted();
    Missions::Report(MissionKind::ReachStation, station_);
}

void MissionTracker::OnEnable() { GameEventBus::Subscribe(this); }
void MissionTracker::OnDisable() { GameEventBus::Unsubscribe(this); }

void MissionTracker::OnEvent(const GameEvent& e) {
    if (e.EventName == "Jump" && Counting()) Missions::Report(MissionKind::Jumps, 1);
}

// Compares a handful of counters a frame; a goal hears only of a change.
void MissionTracker::Update() {
    if (!Counting()) return;
    // Per-run kinds send the total since Start: with coins0_ at 40 and pickedCoin at 55, the
    // report is 15.
    if (const std::int32_t c = RunTally::pickedCoin - coins0_; c != coins_) Missions::Report(MissionKind::CoinsInRun, coins_ = c);
    if (const std::int32_t n = RunTally::nearMissNice + RunTally::nearMissExcellent - nearMiss0_; n != nearMiss_)
        Missions::Report(MissionKind::NearMissesInRun, nearMiss_ = n);
    if (const std::int32_t p = PowerUpsPicked(); p != powerUps_) {
        // Missions adds this kind up itself, so only the growth is sent: from 3 to 5 picked
        // reports 2.
        Missions::Report(MissionKind::PowerUps, p - powerUps_);
        powerUps_ = p;
    }
    if (RunTally::stationsReached != stations_) {
        stations_ = RunTally::stationsReached;
        // Clean means no life lost since the previous station; the comparison has to come before
        // livesAtStretch_ moves on to the new stretch.
        if (RunTally::livesLost == livesAtStretch_) Missions::Report(MissionKind::CleanStation, 1);
        livesAtStretch_ = RunTally::livesLost;
    }
    if (MyGame::GameManager::highStageNumber != station_) {
        station_ = MyGame::GameManager::highStageNumber;
        Missions::Report(MissionKind::ReachStation, station_);
    }
}

}  // namespace Trevik::Kelvor

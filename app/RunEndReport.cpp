/*
 * Copies the static tallies of runs and kill replays, and the coins of the current wallet, into
 * the JSON object RunReport is building, as they stand at the moment of the call.
 */
#include "app/RunEndReport.h"

#include "characters/CoinManager.h"
#include "run/KillReplay.h"
#include "runstate/RunTally.h"

namespace app {

// Keys land beside those the caller has already set, so reusing a name here would overwrite an
// earlier figure.
void AddRunEndFigures(engine::Json& report) {
    using Trevik::Kelvor::RunTally;
    const Pomral::CoinManager* wallet = Pomral::CoinManager::Instance();
    report["livesLost"] = RunTally::livesLost;
    report["nearMiss"] = {{"nice", RunTally::nearMissNice}, {"excellent", RunTally::nearMissExcellent}};
    report["smashed"] = RunTally::smashed;
    report["picked"] = {{"coin", RunTally::pickedCoin},
                        {"star", RunTally::pickedStar},
                        {"speed", RunTally::pickedSpeed},
                        {"switch", RunTally::pickedSwitch}};
    // With no wallet instance both coin figures are 0, which a reader cannot tell from an empty
    // wallet.
    report["runCoins"] = wallet ? wallet->stageCoins : 0;
    report["wallet"] = wallet ? wallet->Coins : 0;
    report["stationsReached"] = RunTally::stationsReached;
    report["runSeconds"] = engine::JsonNumber(RunTally::secondsRunning);
    using Trevik::Kelvor::KillReplayTally;
    // Nested under one key, so "played" and the rest cannot clash with top-level names.
    report["killReplay"] = {{"framesRecorded", KillReplayTally::framesRecorded},
                            {"secondsRecorded", KillReplayTally::secondsRecorded},
                            {"played", KillReplayTally::played},
                            {"playbackFrames", KillReplayTally::playbackFrames},
                            {"groupsDropped", KillReplayTally::groupsDropped}};
}

}  // namespace app

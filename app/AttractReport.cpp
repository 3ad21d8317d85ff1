/*
 * Adds the attract mode's counters and the results of its last demo to the JSON report, reading
 * them all from the current AttractMode object.
 */
#include "app/AttractReport.h"

#include "scenes/attract/AttractMode.h"

namespace app {

void AddAttractFigures(engine::Json& report) {
    const scenes::AttractMode* a = scenes::AttractMode::Current();
    if (!a) {
        // Written as an explicit null, so a reader of the report finds the key either way.
        report["attract"] = nullptr;
        return;
    }
    engine::Json j;
    j["idleSeconds"] = engine::JsonNumber(a->idleTime());
    j["demoRuns"] = a->demoRuns();
    j["demoActive"] = a->demoActive();
    j["demoFrames"] = a->demoFrames();
    j["demoSeconds"] = engine::JsonNumber(a->demoTime());
    j["savedDuringDemo"] = a->savedDuringDemo();
    j["heldSaves"] = a->heldDuringDemo();
    j["lastEnd"] = scenes::AttractMode::EndReasonName(a->lastEnd());
    const auto& last = a->lastDemo();
    j["lastDemo"] = {{"coins", last.coins},
                     {"stations", last.stations},
                     {"livesLost", last.livesLost},
                     {"points", engine::JsonNumber(last.points)}};
    report["attract"] = j;
}

}  // namespace app

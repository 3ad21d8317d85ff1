/*
 * Reads the HUD's end screens and the EndScreenTally counters at the moment of the call and adds
 * them to the report.
 */
#include "app/ScreensReport.h"

#include "engine/core/Core.h"
#include "hud/EndScreenRewards.h"
#include "hud/GUIManager.h"

namespace app {

namespace {
// The end screen up now: "GameOver", "StageClear", "GameClear" (the last station's), or none.
engine::Json ScreenShown() {
    const Trevik::Kelvor::GUIManager* hud = Trevik::Kelvor::GUIManager::Instance();
    if (!hud) return nullptr;
    // Game over is tested first, so it wins if both screens are active.
    if (hud->GameOverScreen && hud->GameOverScreen->activeInHierarchy()) return "GameOver";
    if (hud->StageClearScreen && hud->StageClearScreen->activeInHierarchy()) {
        const engine::Transform* panel = hud->StageClearScreen->transform().Find("GameClearPanel");
        // The panel's own flag is enough here, since the screen it was found under is already
        // known to be active.
        return panel && panel->gameObject().activeSelf() ? "GameClear" : "StageClear";
    }
    return nullptr;
}
}  // namespace

void AddScreenFigures(engine::Json& report) {
    using Trevik::Kelvor::EndScreenTally;
    report["screen"] = ScreenShown();
    // A negative bonus means there is none to report: -1 gives null, while 0 is reported as 0.
    report["bonus"] = EndScreenTally::bonus >= 0 ? engine::Json(EndScreenTally::bonus) : engine::Json(nullptr);
    report["firstBonus"] = EndScreenTally::firstBonus;
}

}  // namespace app

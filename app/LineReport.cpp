/*
 * Adds the route and hazard figures to the caller's report. Scene objects are looked up on each
 * call and may be absent, in which case a placeholder is written so the keys stay the same.
 */
#include "app/LineReport.h"

#include "engine/core/Json.h"

#include "engine/core/Core.h"
#include "route/DistanceSpawnerEx.h"
#include "route/StagePooler.h"
#include "run/GameManager.h"
#include "player/HazardCheck.h"
#include "state/GameManager.h"

namespace app {

void AddLineFigures(engine::Json& report) {
    // Two different GameManager classes are read here, hence the full names: this one through an
    // instance, the other through statics that need none.
    const auto* state = Trevik::Kelvor::GameManager::Instance();
    report["mapIndex"] = state ? state->currentMapIndex : -1;
    report["stage"] = MyGame::GameManager::currentStageNumber;
    report["highStage"] = MyGame::GameManager::highStageNumber;
    const auto* pool = engine::GameObject::FindObjectOfType<StagePooler>(true);
    report["setting"] = pool ? pool->activeSetting : std::string();
    // Starts as an object so that no spawner, or only zero counts, prints as {} and not null.
    nlohmann::json spawned = nlohmann::json::object();
    if (const auto* spawner = engine::GameObject::FindObjectOfType<Trevik::Kelvor::DistanceSpawnerEx>(true))
        for (const auto& [name, count] : spawner->spawnedCounts())
            if (count > 0) spawned[name] = count;
    report["spawned"] = std::move(spawned);
    using Trevik::Kelvor::HazardCheck;
    report["hazardCheck"] = {{"hiddenHits", HazardCheck::hiddenHits},
                             {"incompleteHandOuts", HazardCheck::incompleteHandOuts},
                             {"rowsAcrossLanes", HazardCheck::closedRows},
                             {"wallsMet", HazardCheck::wallsMet}};
}

}  // namespace app

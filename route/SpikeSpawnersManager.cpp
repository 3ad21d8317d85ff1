/*
 * Sets up the obstacle patterns for the panel whose gate touches this trigger. The gate supplies
 * an index into the stage map; from that entry come the progress and the setting name, which then
 * go to the pool and decide the spawner's gap.
 */
#include "route/SpikeSpawnersManager.h"

#include <charconv>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "route/DistanceSpawnerEx.h"
#include "route/StageGate.h"
#include "route/StageInfoManager.h"
#include "route/StagePooler.h"

void SpikeSpawnersManager::Start() {
    if (engine::GameObject* s = spawner.get()) {
        _pool = s->GetComponent<StagePooler>();
        _spawner = s->GetComponent<Trevik::Kelvor::DistanceSpawnerEx>();
    }
}

void SpikeSpawnersManager::OnTriggerEnter(engine::Collider& other) {
    if (StageGate::InTitleScene() || !other.gameObject().CompareTag("StageGate")) return;
    const auto* gate = other.gameObject().GetComponent<StageGate>();
    const auto& map = StageInfoManager::Instance().stageMapList;
    // A gate without a valid index leaves the previous setting in force.
    if (!gate || gate->mapIndex < 0 || gate->mapIndex >= static_cast<std::int32_t>(map.size())) return;
    ChangeSpikeSpawner(map[static_cast<size_t>(gate->mapIndex)]);
}

std::int32_t SpikeSpawnersManager::ProgressOf(const StageMap& entry) {
    const float count = entry.stageInfo ? entry.stageInfo->panelCount : 0.0f;
    // An entry without stage info or panels counts as complete, which also avoids dividing by
    // zero.
    if (count <= 0) return 100;
    const float per = static_cast<float>(entry.numInStageInfo) / count * 100.0f;
    // The fraction is cut off: panel 2 of 3 gives 66.
    return static_cast<std::int32_t>(per);
}

std::string SpikeSpawnersManager::SettingOf(const StageMap& entry, std::int32_t per) {
    std::string name(StageTypeName(entry.type));
    const std::int32_t station = entry.stageInfo ? entry.stageInfo->num : 0;
    if (station == 1) name = "Begin";
    // Tests the scenery name, so it has to precede the rules below that replace the name outright.
    if ((station == 12 || station == 13) && name == "MegaCity") name = "CoinBox";
    // At station 16, 70 percent still gives "Mix" and 71 gives "Rush".
    if (station == 16) name = per > 70 ? "Rush" : "Mix";
    if (station == 17) name = "Mix";
    return name;
}

void SpikeSpawnersManager::ChangeSpikeSpawner(const StageMap& entry) {
    const std::int32_t per = ProgressOf(entry);
    const std::int32_t station = entry.stageInfo ? entry.stageInfo->num : 0;
    _setting = SettingOf(entry, per);

    if (engine::GameObject* s = spawner.get()) s->SetActive(true);
    if (!_pool && spawner) _pool = spawner->GetComponent<StagePooler>();
    if (!_spawner && spawner) _spawner = spawner->GetComponent<Trevik::Kelvor::DistanceSpawnerEx>();
    if (_pool) {
        _pool->ChangePoolSetting(_setting);
        char digits[12];
        // to_chars writes no terminator, so the view takes its length from the end pointer; 12
        // characters hold any 32-bit number with its sign.
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, station);
        _pool->EnableObjectsStageNum(std::string_view(digits, static_cast<size_t>(end - digits)), per);
        // Follows the station call so that it has the last word on rolling rocks: false at
        // stations 4 and 5, true elsewhere in "Mountain".
        if (_setting == "Mountain") _pool->EnableObjects("Pattern_RollingRock", !(station == 4 || station == 5));
    }
    if (_spawner) {
        // Both limits are written on every change, so leaving "Tunnel" brings back 28 to 32.
        float lo = 28, hi = 32;
        if (_setting == "Tunnel") {
            lo = 37;
            hi = 41;
        } else if (_setting == "Begin") {
            lo = 31;
            hi = 35;
        }
        _spawner->MinimumGap.x = lo;
        _spawner->MaximumGap.x = hi;
    }
}

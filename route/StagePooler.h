#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "route/MultipleObjectPooler.h"
#include "route/PoolStore.h"
#include "route/PoolingMethods.h"
#include "route/StagePoolEntry.h"

// The pool the distance spawner draws its patterns from: twelve weighted pattern settings over the
// templates of PoolStoreList, one of them active at a time, with entries switched on by station and by
// progress through the stretch. All instances are made at scene start; the pool grows by one copy only
// when every instance of a chosen template is in use.
class StagePooler : public Trevik::Tools::MultipleObjectPooler {
public:
    std::vector<PoolStore> PoolStoreList;
    std::vector<StagePoolEntry> PoolSettings;  // the 120 entries, fixed once built
    std::vector<StagePoolEntry*> Pool;         // the active setting's entries (pointing into PoolSettings)
    // The power-up patterns join each setting that has the star (after the 120 entries).
    bool withPowerUps = false;
    Trevik::Tools::PoolingMethods PoolingMethod = Trevik::Tools::PoolingMethods::RandomPoolSizeBasedEx;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    // Lane count of the last lane randomisation, shared by every pool.
    static std::int32_t prevCount;

    // The lanes the runner can reach, by lane digit (the templates draw five tracks, the runner uses the
    // middle three): a lane choice never shows all of them, and the gap in a fence is always one of them.
    std::int32_t firstRunnerLane = 2;
    std::int32_t lastRunnerLane = 4;

    // Name of the active setting ("" before the first switch).
    std::string activeSetting;
    // Templates named by the settings but missing from PoolStoreList, found at scene start.
    std::vector<std::string> missingTemplates;

    void Awake() override;

    void ChangePoolSetting(std::string_view name);
    void EnableObjectsStageNum(std::string_view stageNums, std::int32_t per);
    void EnableObjects(std::string_view name, bool newStatus);

    // The hand-out: choose, take a free instance (growing the pool when allowed), randomise its lanes.
    engine::GameObject* GetPooledObject();
    // The weighted choice among the enabled entries of the active setting; "" when none is enabled.
    const std::string& Choose();
    engine::GameObject* GetPooledObjectOfType(std::string_view name);
    void RandomizeLane(engine::GameObject* obj);

    void InitializeSettings();
    void FillObjectPool();

    // Every distinct template named by the settings, in first-use order.
    static std::vector<std::string> TemplatesOfSettings();
    static void ResetClassState();

private:
    engine::GameObject* CreateInstance(const std::string& templateName);
};

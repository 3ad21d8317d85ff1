#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "route/StageType.h"

// The route map shown as a moving track: preInstantiate + 1 copies of one template panel laid end to end
// along x, each dressed for one route-map entry (ground, station, name plates, landmark, gate index). A
// panel that falls behind the recycle line jumps to the front and is dressed for the next entry, in route
// order; past the end of the map the last entry repeats.
class StageManager : public engine::Component, public engine::SingleInstance<StageManager> {
public:
    engine::Ref<engine::GameObject> baseStage;  // the template panel (it must have a collider for its length)
    std::string baseStageTemplate;              // the template the panel copies are made from
    engine::Ref<engine::GameObject> RecyclePositionObj;
    std::int32_t preInstantiate = 2;
    std::vector<engine::Ref<engine::GameObject>> generatedStageList;
    std::int32_t drawMapIndex = 0;
    float _width = 0;
    engine::Vec3 _basePosition{};
    engine::Vec3 _basePanelPosition{};
    bool isPanelDelay = false;

    // Hold a station panel at least this far ahead of the recycle line.
    static constexpr float kPanelDelayDistance = 25;

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }
    void Update() override;

    void Initialize();
    void PrepareStage(std::int32_t toChipIndex);
    engine::GameObject* GenerateStage(std::int32_t chipIndex);
    void DrawMap(engine::GameObject* panel);
    void MoveStage(engine::Vec3 movement);
    void RepositionStage();
    void DelayStationPanel(engine::GameObject* panel);
    float GetStageWidth() const { return _width; }

    // The ground child of each scenery type, in the order the dressing switches them off.
    static const char* const kGroundNames[8];
    // The ground child a panel of this scenery type shows ("" for none).
    static const char* GroundOf(StageType type);

private:
    float RecycleX() const;
};

#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// A random track for a runner that moves itself: chips of StageChipSize chosen at random from stageChips
// are laid ahead of the runner, and the oldest are removed once more than preInstantiate + 2 exist.
class StageGenerator : public engine::Component {
public:
    static constexpr float StageChipSize = 136;

    engine::Ref<engine::GameObject> character;
    std::vector<std::string> stageChips;  // chip templates
    std::int32_t startChipIndex = 0;
    std::int32_t preInstantiate = 0;
    std::int32_t currentChipIndex = 0;
    std::deque<engine::Ref<engine::GameObject>> generatedStageList;  // oldest first

    void Start() override;
    void Update() override;

    void UpdateStage(std::int32_t toChipIndex);
    engine::GameObject* GenerateStage(std::int32_t chipIndex);
    void DestroyOldestStage();
};

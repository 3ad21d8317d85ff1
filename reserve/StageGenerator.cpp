/*
 * Lays track chips in index order ahead of a runner. Update turns the runner's x into a target
 * index, and UpdateStage fills up to it, then trims the oldest chips. currentChipIndex marks the
 * last index handled, so none is laid twice.
 */
#include "reserve/StageGenerator.h"

#include "engine/core/Core.h"

void StageGenerator::Start() {
    // One before the start, because UpdateStage begins at currentChipIndex + 1.
    currentChipIndex = startChipIndex - 1;
    UpdateStage(preInstantiate);
}

void StageGenerator::Update() {
    engine::GameObject* runner = character.get();
    if (!runner) return;
    // At x = 300, 300 / 136 truncates to 2; with preInstantiate 3 the target is 5.
    const auto target = preInstantiate + static_cast<std::int32_t>(runner->transform().position().x / StageChipSize);
    if (currentChipIndex < target) UpdateStage(target);
}

void StageGenerator::UpdateStage(std::int32_t toChipIndex) {
    if (currentChipIndex >= toChipIndex) return;
    for (std::int32_t i = currentChipIndex + 1; i <= toChipIndex; ++i)
        if (engine::GameObject* chip = GenerateStage(i)) generatedStageList.emplace_back(chip);
    while (generatedStageList.size() > static_cast<size_t>(std::max(0, preInstantiate + 2))) DestroyOldestStage();
    // Advances even if a chip could not be made, so that index is not retried.
    currentChipIndex = toChipIndex;
}

engine::GameObject* StageGenerator::GenerateStage(std::int32_t chipIndex) {
    if (stageChips.empty()) return nullptr;
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stageChips.size())));
    engine::GameObject* chip = engine::GameObject::Instantiate(stageChips[pick]);
    if (!chip) return nullptr;
    chip->transform().SetPosition({static_cast<float>(chipIndex) * StageChipSize, 0, 0});
    chip->transform().SetRotation(engine::Quat::Identity());
    return chip;
}

void StageGenerator::DestroyOldestStage() {
    if (generatedStageList.empty()) return;
    if (engine::GameObject* oldest = generatedStageList.front().get()) engine::GameObject::Destroy(oldest);
    generatedStageList.pop_front();
}

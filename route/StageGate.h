#pragma once
#include <cstdint>

#include "engine/core/Component.h"

// The gate on every track panel: passing it records the panel's route-map index and either applies the
// panel's gimmick and camera (still in the stage being played) or clears the stage (the next station).
class StageGate : public engine::Component {
public:
    std::int32_t mapIndex = 0;  // written by the panel dressing

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // What the runner passing the gate does.
    void Pass();

    static bool InTitleScene();
};

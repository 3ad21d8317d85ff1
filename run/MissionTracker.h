#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "runstate/GameEvent.h"

namespace Trevik::Kelvor {

// Feeds the goals from the run: the run's tallies since its start, jumps, stations and the power-ups.
// One per main scene.
class MissionTracker : public engine::Component, public GameEventListener {
public:
    // False holds the counting back (the title's demo run).
    static std::function<bool()> CountingAllowed;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnEvent(const GameEvent& e) override;

private:
    bool Counting() const;
    std::int32_t coins0_ = 0, nearMiss0_ = 0, powerUps0_ = 0;
    std::int32_t coins_ = 0, nearMiss_ = 0, powerUps_ = 0, stations_ = 0, livesAtStretch_ = 0;
    std::int32_t station_ = 0;
};

}  // namespace Trevik::Kelvor

#include "route/WaterSpeed.h"

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

void WaterSpeed::Start() {
    _renderer = GetComponent<engine::Renderer>();
    if (const RunCourse* lm = RunCourse::Current()) {
        _minLevelSpeed = lm->InitialSpeed;
        _maxLevelSpeed = lm->MaximumSpeed;
    }
}

void WaterSpeed::Update() {
    const RunCourse* lm = RunCourse::Current();
    _levelSpeed = lm ? lm->Speed : _minLevelSpeed;
    const float range = _maxLevelSpeed - _minLevelSpeed;
    // A run whose cap equals its start speed has no range to spread over: the water keeps its slowest flow
    // rather than a flow of not-a-number.
    const float t = range != 0 ? (_levelSpeed - _minLevelSpeed) / range : 0.0f;
    _newSpeed = MinimumWaterSpeed + t * (MaximumWaterSpeed - MinimumWaterSpeed);
    // Every water surface sharing the material flows alike, so they stay one draw.
    if (_renderer)
        if (const auto& m = _renderer->sharedMaterial()) m->SetFloat("_FlowSpeedY", _newSpeed);
}

}  // namespace Trevik::Kelvor

/*
 * Scrolls a surface by sliding its texture offset while the object stays in place. Start must have
 * found the renderer first, since Update does nothing without one.
 */
#include "route/ParallaxOffset.h"

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Renderer.h"
#include "route/SceneryMotion.h"

namespace Trevik::Kelvor {

engine::Ref<ParallaxOffset> ParallaxOffset::CurrentParallaxOffset;

namespace {
[[maybe_unused]] const bool registered =
    engine::ProcessState::Register("ParallaxOffset", &ParallaxOffset::ResetClassState);
}

void ParallaxOffset::ResetClassState() { CurrentParallaxOffset.reset(); }

void ParallaxOffset::Start() {
    CurrentParallaxOffset = this;
    _renderer = GetComponent<engine::Renderer>();
    // The surface scrolls on its own: it gets its own copy of the material once, here.
    if (_renderer) _renderer->material();
}

void ParallaxOffset::Update() {
    if (!_renderer || !SceneryMotion::CanMove()) return;
    // With Speed 30, a speed factor of 10 and a frame of 0.02 s, the step is 0.1 * 10 * 0.02 =
    // 0.02.
    _position += (Speed / 300) * SceneryMotion::SpeedFactor() * engine::Time::deltaTime;
    // Subtracting 1 rather than setting 0 keeps the overshoot: 1.01 becomes 0.01.
    if (_position > 1) _position -= 1;
    if (engine::Material* m = _renderer->material()) m->mainTextureOffset = {_position, yOffset};
}

}  // namespace Trevik::Kelvor

#include "reserve/ParallaxOffset.h"

#include <cmath>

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
    _position += (Speed / 300) * SceneryMotion::SpeedFactor() * engine::Time::deltaTime;
    // Only the fraction matters to the texture; keeping just it (not one less) keeps the value small however
    // long the frame or fast the run, so the scroll never loses precision.
    if (_position > 1) _position -= std::floor(_position);
    if (engine::Material* m = _renderer->material()) m->mainTextureOffset = {_position, yOffset};
}

}  // namespace Trevik::Kelvor

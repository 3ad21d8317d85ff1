#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

namespace Trevik::Kelvor {

// The blink of a hit object: the mesh renderers of `root` and its children flip on and off every 0.08 s
// until `sec` has been counted, then all of them are shown again. The counter grows by the frame time once
// per renderer and pass, so an object made of many meshes blinks for fewer passes. The renderers are
// collected at once; the sequence holds only weak references, so it may run on any component and outlive
// `root` or some of its renderers.
engine::Sequence DamageBlink(const engine::GameObject& root, float sec);

}  // namespace Trevik::Kelvor

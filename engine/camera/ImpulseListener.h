#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Put beside a CameraBrain: the brain adds this listener's share of the running shakes to the camera's
// position every frame, after placing the camera.
class ImpulseListener : public Component {
public:
    float gain = 1;

    // This frame's shake at the listener's position.
    Vec3 Displacement() const;
};

}  // namespace engine

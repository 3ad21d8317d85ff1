#pragma once
#include "engine/camera/ImpulseManager.h"
#include "engine/core/Component.h"

namespace engine {

// Starts camera shakes from its object's position (the hit, the explosion).
class ImpulseSource : public Component {
public:
    ImpulseDefinition definition;
    // The push of GenerateImpulse(): a short downward knock, a quarter unit at its strongest.
    Vec3 defaultVelocity{0, -0.25f, 0};

    void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
    // The default push scaled by `force`.
    void GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }
    void GenerateImpulse(Vec3 velocity);
    void GenerateImpulseAt(Vec3 position, Vec3 velocity);
};

}  // namespace engine

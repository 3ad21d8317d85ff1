/*
 * Hands pushes to the shared ImpulseManager with this source's definition, starting at the
 * object's position unless another is given.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/core/Transform.h"

namespace engine {

void ImpulseSource::GenerateImpulse(Vec3 velocity) { GenerateImpulseAt(transform().position(), velocity); }

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
    ImpulseManager::Get().Add(position, velocity, definition);
}

}  // namespace engine

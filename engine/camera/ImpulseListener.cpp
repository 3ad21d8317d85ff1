/*
 * Samples the summed shakes at the listener's own position and scales them by gain.
 */
#include "engine/camera/ImpulseListener.h"

#include "engine/camera/ImpulseManager.h"
#include "engine/core/Transform.h"

namespace engine {

Vec3 ImpulseListener::Displacement() const {
    return ImpulseManager::Get().DisplacementAt(transform().position()) * gain;
}

}  // namespace engine

/*
 * Adds the light to the RenderWorld when built and removes it through the same pointer when
 * destroyed.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Light::Light() : world_(&RenderWorld::Get()) { world_->Add(this); }
Light::~Light() { world_->Remove(this); }

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace engine

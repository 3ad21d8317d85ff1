#include "route/PoolableObject.h"

#include "engine/core/Core.h"
#include "engine/physics/ObjectBounds.h"

namespace Trevik::Tools {

engine::Bounds PoolableObject::GetBounds() const {
    // The object's own collider (or renderer) when it has one: a pattern's extent does not shrink while some of
    // its parts are hidden. Without either, whatever of it is shown.
    if (auto own = engine::ObjectBounds::Of(gameObject(), engine::BoundsSource::Any)) return *own;
    if (auto all = engine::ObjectBounds::OfHierarchy(gameObject(), engine::BoundsSource::Any)) return *all;
    return engine::Bounds(transform().position(), {});
}

void PoolableObject::OnEnable() {
    Size = GetBounds().size();
    _aliveFor = 0;
}

void PoolableObject::Update() {
    if (LifeTime <= 0) return;
    _aliveFor += engine::Time::deltaTime;
    if (_aliveFor >= LifeTime) Destroy();
}

void PoolableObject::Destroy() { gameObject().SetActive(false); }

}  // namespace Trevik::Tools

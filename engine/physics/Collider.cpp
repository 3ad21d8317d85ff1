#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
uint32_t gNextColliderId = 1;
}

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
    if (!inWorld_ || !Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() {
    // The world may already be gone while the engine tears down; never create one just to leave it.
    // A scene being unloaded leaves quietly: nobody is told of overlaps that end with the whole scene.
    Scene* s = gameObject().scene();
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this, !(s && s->clearing()));
}

}  // namespace engine

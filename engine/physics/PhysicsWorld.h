#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Component;
class GameObject;
class Rigidbody;
class SpringJoint;

// The physics of one world, run after every FixedUpdate pass: springs, rigid bodies (gravity, forces,
// push-out from solid colliders), then trigger overlaps. An overlapping pair of colliders of which at least
// one is a trigger reports OnTriggerEnter once, OnTriggerStay on every later fixed step and OnTriggerExit
// once, to every active and enabled component of both objects, each told the other collider. Within a
// step exits come first, then enters, then stays. A collider that is disabled, deactivated or destroyed
// ends its overlaps at once, with an exit to the other side (its own, now inactive, side hears nothing);
// an object queued for destruction leaves at the next fixed step or at its destruction, whichever is first.
// Unloading a scene ends its objects' overlaps silently.
// No rigid body is needed for triggers: colliders moved by their transforms meet as well. Colliders of one
// object, or of one rigid body, never meet each other; 2D and 3D colliders never meet.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Get() { return Engine::Current().Service<PhysicsWorld>(); }

    Vec3 gravity{0, -9.81f, 0};
    // Whether ray casts see trigger colliders unless a query says otherwise.
    bool queriesHitTriggers = true;

    // One fixed step (the engine calls it after every FixedUpdate pass).
    void Step(float dt);

    // The nearest hit of a 3D ray within maxDistance on the layers of `layerMask`. A ray that starts
    // inside a collider does not hit that collider.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      uint32_t layerMask = 0xffffffffu,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       uint32_t layerMask = 0xffffffffu,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // The nearest hit of a ray in the x-y plane against 2D colliders. A ray that starts inside a collider
    // hits it at distance 0.
    RaycastHit2D Raycast2D(Vec2 origin, Vec2 direction, float distance = kInfinity,
                           uint32_t layerMask = 0xffffffffu) const;
    std::vector<RaycastHit2D> RaycastAll2D(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                           uint32_t layerMask = 0xffffffffu) const;

    // Colliders taking part now (enabled, on active objects), in the order they joined.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Trigger overlaps in force.
    size_t overlapCount() const { return pairs_.size(); }
    bool IsOverlapping(const Collider& a, const Collider& b) const;

    // Membership: colliders, bodies and springs call these as they are enabled and disabled.
    void Add(Collider* c);
    void Remove(Collider* c, bool reportExits);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(SpringJoint* j);
    void Remove(SpringJoint* j);

private:
    struct Proxy {
        Collider* collider;
        GameObject* object;
        Rigidbody* body;
        ColliderWorldShape shape;
        uint32_t id;
        bool trigger;
        bool flat;
    };
    enum class EventKind : uint8_t { Exit, Enter, Stay };
    struct Pair {
        uint64_t key;
        Ref<Collider> a;  // lower id
        Ref<Collider> b;
        bool toldA = false;
        bool toldB = false;
    };
    struct Event {
        uint64_t key;
        EventKind kind;
    };

    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
    }
    static bool DynamicBody(const Rigidbody* rb);

    void Springs(float dt);
    void Integrate(float dt);
    void BuildProxies();
    Rigidbody* BodyOf(const Collider& c) const;
    void SortProxies();
    template <class Fn>
    void Sweep(Fn&& fn);
    void ResolveContacts();
    void MoveBody(Rigidbody* rb, Vec3 delta);
    void FindTriggerPairs();
    void Dispatch();
    void DispatchEvent(const Event& e);
    Pair* FindPair(uint64_t key);
    void ErasePair(uint64_t key);
    void EndPairsOf(uint32_t colliderId, bool reportExits);
    void Tell(Collider* self, Collider* other, EventKind kind);
    bool HitsTriggers(QueryTriggerInteraction q) const;

    int hookId_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<SpringJoint*> springs_;

    // Per-step scratch, kept to avoid allocating every step.
    std::vector<Proxy> proxies_;
    std::vector<uint32_t> order_;
    std::vector<std::pair<uint32_t, uint32_t>> contacts_;
    std::vector<uint64_t> found_;
    std::vector<Pair> pairs_;  // sorted by key
    std::vector<Pair> merged_;
    std::vector<Event> exits_, enters_, stays_;
    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> listeners_;  // one list per dispatch depth
    size_t depth_ = 0;
};

}  // namespace engine

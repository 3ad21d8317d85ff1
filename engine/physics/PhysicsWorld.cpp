/*
 * Runs the fixed step and answers ray casts for the enabled colliders. Each step moves the bodies,
 * snapshots the colliders into proxies, sorts these by their left edge, pushes solid shapes apart,
 * and merges the trigger overlaps it finds with those in force. The events then go out from lists
 * that name a pair by key, because a callback can remove pairs while the lists are being told. Ray
 * casts skip the proxies and ask the live colliders for their shapes, so they see transforms moved
 * since the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

using physics_detail::Overlaps;
using physics_detail::Penetration;
using physics_detail::RayRect;
using physics_detail::RayShape;

namespace {

// The floor keeps a zero or negative mass from giving an infinite or negative result; such a body
// counts as having an inverse mass of about one million.
float InverseMass(const Rigidbody* rb) { return 1.0f / std::max(rb->mass, 1e-6f); }

// Serves both the velocity and the push-out, so neither can shift a body along a frozen axis.
Vec3 DropFrozenAxes(Vec3 v, uint32_t constraints) {
    if (constraints & FreezePositionX) v.x = 0;
    if (constraints & FreezePositionY) v.y = 0;
    if (constraints & FreezePositionZ) v.z = 0;
    return v;
}

bool OnLayers(const Collider* c, uint32_t mask) { return (mask & LayerMask::Bit(c->gameObject().layer)) != 0; }

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // The hook captures this world, so the destructor has to take it out again.
    hookId_ = Engine::Current().AddHook(FramePhase::AfterFixedStep, [this] { Step(Time::fixedDeltaTime); });
    proxies_.reserve(256);
    order_.reserve(256);
    found_.reserve(64);
    pairs_.reserve(64);
    merged_.reserve(64);
    exits_.reserve(64);
    enters_.reserve(64);
    stays_.reserve(64);
    colliders_.reserve(512);
    // Lists for callbacks inside callbacks (an exit as a pickup hides itself), made now so the first such
    // moment of a run costs no heap.
    for (int depth = 0; depth < 4; ++depth) {
        // Each list sits behind a pointer so that a callback already walking one keeps a valid
        // reference when the outer vector grows.
        listeners_.push_back(std::make_unique<std::vector<Ref<Component>>>());
        listeners_.back()->reserve(16);
    }
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hookId_);
    // Members can outlive the world. With the flag cleared, a later Remove returns early and a
    // collider's destructor does not go looking for a world.
    for (Collider* c : colliders_) c->inWorld_ = false;
    for (Rigidbody* rb : bodies_) rb->inWorld_ = false;
    for (SpringJoint* j : springs_) j->inWorld_ = false;
}

// ---- membership ----

void PhysicsWorld::Add(Collider* c) {
    // The flag makes a repeated Add harmless, so a collider is listed once and is swept once per
    // step.
    if (c->inWorld_) return;
    c->inWorld_ = true;
    colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider* c, bool reportExits) {
    if (!c->inWorld_) return;
    // Cleared before the exits are told, so an exit callback that disables this same collider
    // comes back here and returns at once.
    c->inWorld_ = false;
    // An order-keeping erase: colliders() promises joining order, and ray casts settle equal
    // distances by it.
    if (auto it = std::find(colliders_.begin(), colliders_.end(), c); it != colliders_.end()) colliders_.erase(it);
    EndPairsOf(c->id_, reportExits);
}

void PhysicsWorld::Add(Rigidbody* rb) {
    if (rb->inWorld_) return;
    rb->inWorld_ = true;
    bodies_.push_back(rb);
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    if (!rb->inWorld_) return;
    rb->inWorld_ = false;
    if (auto it = std::find(bodies_.begin(), bodies_.end(), rb); it != bodies_.end()) bodies_.erase(it);
}

void PhysicsWorld::Add(SpringJoint* j) {
    if (j->inWorld_) return;
    j->inWorld_ = true;
    springs_.push_back(j);
}

void PhysicsWorld::Remove(SpringJoint* j) {
    if (!j->inWorld_) return;
    j->inWorld_ = false;
    if (auto it = std::find(springs_.begin(), springs_.end(), j); it != springs_.end()) springs_.erase(it);
}

// ---- the step ----

bool PhysicsWorld::DynamicBody(const Rigidbody* rb) { return rb && !rb->isKinematic; }

void PhysicsWorld::Step(float dt) {
    // Nothing is lost by leaving early here: a collider's pairs end as it is removed, so without
    // colliders no overlap is waiting for an exit.
    if (colliders_.empty() && bodies_.empty()) return;
    Springs(dt);
    Integrate(dt);
    BuildProxies();
    SortProxies();
    ResolveContacts();
    FindTriggerPairs();
    Dispatch();
}

void PhysicsWorld::Springs(float dt) {
    for (SpringJoint* j : springs_) j->Apply(dt);
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody* rb : bodies_) {
        // Holds for one step only; ResolveContacts sets it again if the body still rests on
        // something.
        rb->touchingBelow_ = false;
        if (rb->isKinematic) {
            // Forces given to a kinematic body are dropped, otherwise they would pile up and act
            // all at once when it turns dynamic.
            rb->pendingForce_ = {};
            continue;
        }
        // Used as an acceleration as it stands; mass plays no part at this point.
        Vec3 accel = rb->pendingForce_;
        if (rb->useGravity) accel += gravity;
        rb->pendingForce_ = {};
        // Velocity changes first and the new velocity moves the body. From rest, with gravity
        // -9.81 and dt 0.02, the speed becomes -0.1962 and the drop in this step is 0.003924.
        rb->velocity += accel * dt;
        // Drag 2 with dt 0.02 keeps 0.96 of the velocity. The clamp stops a large drag * dt from
        // turning the motion around.
        if (rb->drag > 0) rb->velocity *= std::max(0.0f, 1.0f - rb->drag * dt);
        rb->velocity = DropFrozenAxes(rb->velocity, rb->constraints);
        if (rb->velocity.SqrLength() > 0) {
            Transform& t = rb->transform();
            t.SetPosition(t.position() + rb->velocity * dt);
        }
    }
}

// The collider's body as Collider::attachedRigidbody finds it. Few objects carry a body, and asking every
// component of every ancestor for one was most of the physics step: the bodies in the world are matched
// against the ancestors first, and only a collider under one of them asks its components.
Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    // Without bodies no ancestor needs to be walked, which keeps trigger-only scenes cheap.
    if (bodies_.empty()) return nullptr;
    // A match only decides whether asking is worthwhile; attachedRigidbody still picks the body,
    // since it also checks that it is enabled and prefers the nearest one.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const Rigidbody* rb : bodies_)
            if (&rb->gameObject() == &t->gameObject()) return c.attachedRigidbody();
    return nullptr;
}

void PhysicsWorld::BuildProxies() {
    proxies_.clear();
    // An object destroyed this frame leaves the world at once; its own disable comes at the end of the frame.
    for (Collider* c : colliders_)
        if (!c->gameObject().destroyed())
            proxies_.push_back({c, &c->gameObject(), BodyOf(*c), c->worldShape(), c->id_, c->isTrigger, c->is2D()});
}

// Sorts indices instead of the proxies, so the index pairs in contacts_ stay valid when the order
// is rebuilt. Equal left edges fall back to the id, which makes the order repeatable.
void PhysicsWorld::SortProxies() {
    order_.resize(proxies_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        float ax = proxies_[a].shape.bounds.min().x, bx = proxies_[b].shape.bounds.min().x;
        return ax != bx ? ax < bx : proxies_[a].id < proxies_[b].id;
    });
}

// Sort and sweep on x: only pairs whose x ranges overlap reach `fn`.
template <class Fn>
void PhysicsWorld::Sweep(Fn&& fn) {
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& a = proxies_[order_[i]];
        float maxX = a.shape.bounds.max().x;
        for (size_t j = i + 1; j < n; ++j) {
            const Proxy& b = proxies_[order_[j]];
            // Left edges only grow from here on, so no later proxy can reach `a` either. With `a`
            // spanning 0 to 2, a proxy starting at 2 is still tested and one starting at 2.1 ends
            // the loop.
            if (b.shape.bounds.min().x > maxX) break;
            // The body test needs a non-null body, or two colliders without bodies would count as
            // parts of the same one.
            if (a.flat != b.flat || a.object == b.object || (a.body && a.body == b.body)) continue;
            fn(order_[i], order_[j]);
        }
    }
}

void PhysicsWorld::ResolveContacts() {
    bool anyDynamic = false;
    // With no dynamic body nothing can be pushed, so the sweep is skipped.
    for (Rigidbody* rb : bodies_) anyDynamic |= !rb->isKinematic;
    if (!anyDynamic) return;
    contacts_.clear();
    // Pairs are collected before anything moves, because MoveBody shifts the bounds that the
    // sweep's early break relies on.
    Sweep([this](uint32_t ia, uint32_t ib) {
        const Proxy& a = proxies_[ia];
        const Proxy& b = proxies_[ib];
        // Testing `a` alone is enough for flatness, as Sweep passes on only pairs of the same
        // kind.
        if (a.trigger || b.trigger || a.flat) return;
        if (DynamicBody(a.body) || DynamicBody(b.body)) contacts_.emplace_back(ia, ib);
    });
    if (contacts_.empty()) return;
    for (auto [ia, ib] : contacts_) {
        Proxy& a = proxies_[ia];
        Proxy& b = proxies_[ib];
        Vec3 n;
        float depth = 0;
        // Measured again with the current shapes: an earlier contact in this loop may already have
        // moved these two apart.
        if (!Penetration(a.shape, b.shape, n, depth)) continue;
        // Zero stands for immovable, so a kinematic or bodiless side takes no share of the push
        // and the other side takes it all.
        float invA = DynamicBody(a.body) ? InverseMass(a.body) : 0.0f;
        float invB = DynamicBody(b.body) ? InverseMass(b.body) : 0.0f;
        float sum = invA + invB;
        if (sum <= 0) continue;
        if (invA > 0) {
            // The lighter body moves further. Masses 1 and 3 with depth 0.4 give inverse masses 1
            // and 0.333, so `a` moves 0.3 and `b` 0.1 the other way.
            MoveBody(a.body, n * (depth * invA / sum));
            float vn = Dot(a.body->velocity, n);
            // The normal points from `b` to `a`, so a negative value means `a` is heading into
            // `b`. Only that part is removed: sliding along the surface goes on and nothing
            // bounces.
            if (vn < 0) a.body->velocity -= n * vn;
            // A mostly upward normal means the contact lies under `a`; steep sides do not count as
            // ground.
            if (n.y > 0.5f) a.body->touchingBelow_ = true;
        }
        if (invB > 0) {
            MoveBody(b.body, n * (-depth * invB / sum));
            float vn = Dot(b.body->velocity, -n);
            if (vn < 0) b.body->velocity += n * vn;
            // The same test seen from `b`, for which the normal is reversed.
            if (n.y < -0.5f) b.body->touchingBelow_ = true;
        }
    }
    // The pushes changed left edges, and the trigger sweep that follows needs them in order.
    SortProxies();
}

void PhysicsWorld::MoveBody(Rigidbody* rb, Vec3 delta) {
    delta = DropFrozenAxes(delta, rb->constraints);
    if (delta.SqrLength() == 0) return;
    Transform& t = rb->transform();
    t.SetPosition(t.position() + delta);
    // One body may own several proxies through child objects. All shift with it, so later contacts
    // and the trigger search see the new place without rebuilding shapes.
    for (Proxy& p : proxies_)
        if (p.body == rb) {
            p.shape.bounds.center += delta;
            p.shape.center += delta;
        }
}

void PhysicsWorld::FindTriggerPairs() {
    found_.clear();
    Sweep([this](uint32_t ia, uint32_t ib) {
        const Proxy& a = proxies_[ia];
        const Proxy& b = proxies_[ib];
        if (!a.trigger && !b.trigger) return;
        if (!Overlaps(a.shape, b.shape)) return;
        found_.push_back(Key(a.id, b.id));
    });
    // The merge below walks two ascending lists side by side, and pairs_ is already ordered by
    // key.
    std::sort(found_.begin(), found_.end());

    // Merge with the pairs in force: both → stay, only old → exit, only new → enter.
    merged_.clear();
    exits_.clear();
    enters_.clear();
    stays_.clear();
    size_t i = 0, j = 0;
    // If pairs 1-2 and 1-5 are in force and 1-5 and 3-4 are found, then 1-2 exits, 1-5 stays and
    // 3-4 enters. The merged list comes out sorted too.
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j])) {
            exits_.push_back({pairs_[i].key, EventKind::Exit});
            merged_.push_back(std::move(pairs_[i++]));  // kept until its exit is told
        } else if (i == pairs_.size() || found_[j] < pairs_[i].key) {
            uint64_t key = found_[j++];
            // Undoes Key: ids 7 and 3 were packed with 3 in the upper half, so `a` is always the
            // lower id.
            uint32_t lo = uint32_t(key >> 32), hi = uint32_t(key & 0xffffffffu);
            Pair p;
            p.key = key;
            for (const Proxy& px : proxies_) {
                if (px.id == lo) p.a = px.collider;
                if (px.id == hi) p.b = px.collider;
            }
            merged_.push_back(std::move(p));
            enters_.push_back({key, EventKind::Enter});
        } else {
            stays_.push_back({pairs_[i].key, EventKind::Stay});
            // Moving the old pair over keeps its told marks, which decide who hears the exit
            // later.
            merged_.push_back(std::move(pairs_[i++]));
            ++j;
        }
    }
    pairs_.swap(merged_);
}

void PhysicsWorld::Dispatch() {
    // By index: callbacks may end pairs (deactivating, destroying), which only removes them from pairs_.
    for (size_t k = 0; k < exits_.size(); ++k) DispatchEvent(exits_[k]);
    for (size_t k = 0; k < enters_.size(); ++k) DispatchEvent(enters_[k]);
    for (size_t k = 0; k < stays_.size(); ++k) DispatchEvent(stays_[k]);
}

void PhysicsWorld::DispatchEvent(const Event& e) {
    Pair* p = FindPair(e.key);
    if (!p) return;  // ended meanwhile, its exit already told
    switch (e.kind) {
        case EventKind::Exit: {
            // Taken out before anyone is told, so a callback that disables one of the colliders
            // finds no pair left and cannot cause a second exit.
            Pair gone = std::move(*p);
            ErasePair(e.key);
            if (gone.toldA) Tell(gone.a.get(), gone.b.get(), EventKind::Exit);
            if (gone.toldB) Tell(gone.b.get(), gone.a.get(), EventKind::Exit);
            break;
        }
        case EventKind::Enter:
            // Each side is marked before it hears, so a pair ended by the first side's callback tells the
            // exit only to the sides that heard the enter.
            p->toldA = true;
            Tell(p->a.get(), p->b.get(), EventKind::Enter);
            // The callback may have erased pairs and shifted the vector, so the old pointer cannot
            // be used. A null result means this pair has ended.
            if (!(p = FindPair(e.key))) return;
            p->toldB = true;
            Tell(p->b.get(), p->a.get(), EventKind::Enter);
            break;
        case EventKind::Stay:
            Tell(p->a.get(), p->b.get(), EventKind::Stay);
            if (!(p = FindPair(e.key))) return;
            Tell(p->b.get(), p->a.get(), EventKind::Stay);
            break;
    }
}

void PhysicsWorld::Tell(Collider* self, Collider* other, EventKind kind) {
    if (!self || !other) return;
    GameObject& g = self->gameObject();
    // The hearing side must still be active, so a deactivated object is not told of the overlaps
    // it leaves behind.
    if (!g.activeInHierarchy() || g.destroyed() || (g.scene() && g.scene()->clearing())) return;
    if (listeners_.size() <= depth_) listeners_.push_back(std::make_unique<std::vector<Ref<Component>>>());
    auto& list = *listeners_[depth_];
    list.clear();
    // Works on a copy of weak references, since a callback may add or destroy components of this
    // object.
    for (auto& c : g.components()) list.emplace_back(c.get());
    Ref<Collider> otherRef(other);
    // Lowers the depth on every way out, including the early return in the loop, so that nested
    // calls use separate lists and later ones reuse them.
    struct Depth {
        size_t& d;
        explicit Depth(size_t& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    for (auto& r : list) {
        Component* c = r.get();
        // Checked before each listener, as the one before it may have destroyed the other
        // collider.
        if (!otherRef) return;
        if (!c || !c->isActiveAndEnabled() || c->gameObject().destroyed()) continue;
        switch (kind) {
            case EventKind::Enter: c->OnTriggerEnter(*other); break;
            case EventKind::Stay: c->OnTriggerStay(*other); break;
            case EventKind::Exit: c->OnTriggerExit(*other); break;
        }
    }
}

// Needs pairs_ sorted by key. The pointer holds only until pairs_ next changes, which a callback
// can bring about.
PhysicsWorld::Pair* PhysicsWorld::FindPair(uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::ErasePair(uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    if (it != pairs_.end() && it->key == key) pairs_.erase(it);
}

void PhysicsWorld::EndPairsOf(uint32_t id, bool reportExits) {
    // One at a time: an exit callback may end other pairs too.
    for (;;) {
        // Searches from the start each time, because the callbacks below can invalidate iterators.
        // Every round erases a pair before telling anyone.
        auto it = std::find_if(pairs_.begin(), pairs_.end(), [id](const Pair& p) {
            return uint32_t(p.key >> 32) == id || uint32_t(p.key & 0xffffffffu) == id;
        });
        if (it == pairs_.end()) return;
        Pair gone = std::move(*it);
        pairs_.erase(it);
        if (!reportExits) continue;
        if (gone.toldA) Tell(gone.a.get(), gone.b.get(), EventKind::Exit);
        if (gone.toldB) Tell(gone.b.get(), gone.a.get(), EventKind::Exit);
    }
}

// Answers from the recorded pairs, not from present positions, and the order of the arguments does
// not matter.
bool PhysicsWorld::IsOverlapping(const Collider& a, const Collider& b) const {
    uint64_t key = Key(a.colliderId(), b.colliderId());
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

// ---- queries ----

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    Vec3 d = direction.Normalized();
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (d.SqrLength() == 0 || !(maxDistance >= 0)) return hits;
    bool withTriggers = HitsTriggers(triggers);
    for (Collider* c : colliders_) {
        if (c->is2D() || !OnLayers(c, layerMask) || (c->isTrigger && !withTriggers)) continue;
        auto r = RayShape(origin, d, c->worldShape());
        if (!r.hit || r.distance > maxDistance) continue;
        hits.push_back({origin + d * r.distance, r.normal, r.distance, c});
    }
    // Stable, so hits at equal distance stay in the order the colliders joined.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) const {
    Vec3 d = direction.Normalized();
    if (d.SqrLength() == 0 || !(maxDistance >= 0)) return std::nullopt;
    bool withTriggers = HitsTriggers(triggers);
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if (c->is2D() || !OnLayers(c, layerMask) || (c->isTrigger && !withTriggers)) continue;
        auto r = RayShape(origin, d, c->worldShape());
        // On a tie the earlier collider wins, which agrees with the first entry of RaycastAll.
        if (!r.hit || r.distance > maxDistance || (best && r.distance >= best->distance)) continue;
        best = RaycastHit{origin + d * r.distance, r.normal, r.distance, c};
    }
    return best;
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll2D(Vec2 origin, Vec2 direction, float distance,
                                                     uint32_t layerMask) const {
    std::vector<RaycastHit2D> hits;
    float len = direction.Length();
    if (len < 1e-6f || !(distance >= 0)) return hits;
    Vec2 d = direction / len;
    for (Collider* c : colliders_) {
        if (!c->is2D() || !OnLayers(c, layerMask)) continue;
        ColliderWorldShape s = c->worldShape();
        auto r = RayRect(origin, d, s.bounds);
        RaycastHit2D h;
        if (r.inside) {
            h.point = origin;
            // No surface was crossed, so the normal simply faces back along the ray.
            h.normal = {-d.x, -d.y};
            h.distance = 0;
        } else if (r.hit && r.distance <= distance) {
            h.point = origin + d * r.distance;
            h.normal = {r.normal.x, r.normal.y};
            h.distance = r.distance;
        } else {
            continue;
        }
        // The share of the ray used up: a hit at 2.5 on a ray of length 10 gives 0.25. An endless
        // or zero-length ray has no such share and reports 0.
        h.fraction = std::isfinite(distance) && distance > 0 ? h.distance / distance : 0.0f;
        // The is2D check above is what permits this cast; a class that returns true there must
        // derive from Collider2D.
        h.collider = static_cast<Collider2D*>(c);
        hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D PhysicsWorld::Raycast2D(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
    RaycastHit2D best;
    float len = direction.Length();
    if (len < 1e-6f || !(distance >= 0)) return best;
    Vec2 d = direction / len;
    for (Collider* c : colliders_) {
        if (!c->is2D() || !OnLayers(c, layerMask)) continue;
        auto r = RayRect(origin, d, c->worldShape().bounds);
        float at;
        Vec2 normal;
        if (r.inside) {
            at = 0;
            normal = {-d.x, -d.y};
        } else if (r.hit && r.distance <= distance) {
            at = r.distance;
            normal = {r.normal.x, r.normal.y};
        } else {
            continue;
        }
        // Keeps the first collider to join among equally near ones, such as several that contain
        // the origin, all at distance 0.
        if (best && at >= best.distance) continue;
        best.point = origin + d * at;
        best.normal = normal;
        best.distance = at;
        best.fraction = std::isfinite(distance) && distance > 0 ? at / distance : 0.0f;
        best.collider = static_cast<Collider2D*>(c);
    }
    return best;
}

}  // namespace engine

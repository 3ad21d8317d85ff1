/*
 * Simulates particles and turns them into one mesh of squares. Play restarts the clock and fires
 * the bursts at time zero; each Update then hands its time step to Simulate, which emits first,
 * then ages, moves and removes particles, and calls Finish once emission has ended and none are
 * left. Every new particle passes through EmitOne, which enforces the cap. DrawMesh and bounds
 * both read the resulting particle list without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};

// Built on first use and shared by every system that keeps it, so editing it in place would change
// them all.
const std::shared_ptr<Material>& DefaultParticleMaterial() {
    static const auto m = Material::Create("Particles/Standard Unlit", Color::White(), "Default-Particle");
    return m;
}

float Uniform(Rng& rng) { return static_cast<float>(rng.NextDouble()); }

// A uniform height z with a uniform angle covers the sphere evenly, without crowding at the poles.
// For z = 0.6 the ring's radius r is 0.8; the max keeps rounding from putting a negative number
// under the root.
Vec3 RandomDirection(Rng& rng) {
    const float z = Uniform(rng) * 2 - 1;
    const float a = Uniform(rng) * 2 * kPi;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

float FloatRange::Pick(Rng& rng) const { return min == max ? min : Lerp(min, max, Uniform(rng)); }

ParticleSystem::ParticleSystem() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    SetSharedMaterial(DefaultParticleMaterial());
}

// Room for every particle from the start, and for the quads that draw them: a burst played again and
// again, its first time included, never grows a list.
void ParticleSystem::Awake() {
    // A negative maxParticles must become zero before the cast, or it would turn into an enormous
    // size.
    const size_t most = static_cast<size_t>(std::max(0, maxParticles));
    particles_.reserve(most);
    quads_.vertices.reserve(most * 4);
    quads_.normals.reserve(most * 4);
    quads_.colors.reserve(most * 4);
    quads_.uv.reserve(most * 4);
    quads_.triangles.reserve(most * 6);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Resuming keeps the clock and the carried fraction, and does not fire the opening bursts
    // again.
    if (paused_ && playing_) {
        paused_ = false;
        return;
    }
    paused_ = false;
    playing_ = true;
    emitting_ = true;
    done_ = false;
    time_ = 0;
    rateCarry_ = 0;
    // Simulate's time windows leave out their start, so bursts at time 0 have to be fired here.
    FireBursts(0, 0, true);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
    // With particles still alive, Finish waits until Simulate removes the last one.
    if (particles_.empty()) Finish();
}

void ParticleSystem::Emit(int count) {
    Rng& rng = Random::Cosmetic();
    for (int i = 0; i < count; ++i) EmitOne(rng);
}

void ParticleSystem::EmitOne(Rng& rng) {
    // At the cap the new particle is dropped; living ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vec3 dir;
    Vec3 offset;
    if (shape == Shape::Cone) {
        const float spread = std::tan(shapeAngle * kDeg2Rad);
        // The root spreads points evenly over the disc's area: a quarter of them fall within half
        // the radius, where a plain uniform radius would put half.
        const float a = Uniform(rng) * 2 * kPi, r = std::sqrt(Uniform(rng));
        const Vec3 across{std::cos(a) * r, 0, std::sin(a) * r};
        dir = (Vec3::Up() + across * spread).Normalized();
        offset = across * shapeRadius;
    } else {
        dir = RandomDirection(rng);
        offset = dir * (shapeRadius * Uniform(rng));
    }
    Particle p;
    p.lifetime = std::max(0.001f, startLifetime.Pick(rng));
    p.size = startSize.Pick(rng);
    p.color = startColor;
    const float speed = startSpeed.Pick(rng);
    if (simulationSpace == SimulationSpace::World) {
        const Quat q = transform().rotation();
        p.position = transform().TransformPoint(offset);
        p.velocity = q * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to, bool includeFrom) {
    // The window excludes its start and includes its end, so a burst on a frame border fires once:
    // at 0.5 it belongs to the step 0 to 0.5, not to 0.5 to 1.
    for (const Burst& b : bursts)
        if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt < 0) return;
    if (emitting_) {
        float from = time_;
        float to = time_ + dt;
        while (true) {
            const float end = std::min(to, duration);
            FireBursts(from, end, false);
            // Fractions carry over between steps: at 10 per second, steps of 0.0625 s give 0.625,
            // then 1.25, which emits one and keeps 0.25.
            rateCarry_ += rateOverTime * (end - from);
            const int n = static_cast<int>(rateCarry_);
            if (n > 0) {
                Emit(n);
                rateCarry_ -= static_cast<float>(n);
            }
            // A long step may cross cycles: with duration 1, time 0.9 and dt 0.3, one pass covers
            // 0.9 to 1 and the next 0 to 0.2. A zero duration must leave here, since subtracting
            // it would never shrink `to`.
            if (to < duration || duration <= 0) {
                time_ = to;
                break;
            }
            if (!loop) {
                time_ = duration;
                emitting_ = false;
                break;
            }
            // The next cycle starts where this one ended, bursts at its start included.
            to -= duration;
            from = 0;
            FireBursts(0, 0, true);
        }
    }
    const Vec3 fall = kGravity * (gravityModifier * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one is still
            // processed in this step. Order in the list is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        if (fadeOut) p.color.a = startColor.a * (1 - p.age / p.lifetime);
        ++i;
    }
    if (!done_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        Finish();
    }
}

void ParticleSystem::Finish() {
    if (done_) return;
    // Set before the action, so it runs at most once per Play.
    done_ = true;
    switch (stopAction) {
        case StopAction::None: break;
        case StopAction::Disable: gameObject().SetActive(false); break;
        case StopAction::Destroy: GameObject::Destroy(&gameObject()); break;
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

Bounds ParticleSystem::bounds() const {
    const bool local = simulationSpace == SimulationSpace::Local;
    Bounds b(transform().position(), Vec3{});
    float biggest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(local ? transform().TransformPoint(p.position) : p.position);
        biggest = std::max(biggest, p.size);
    }
    // Positions are only the squares' centres, hence the padding by the largest size.
    b.Expand(biggest);
    return b;
}

// The squares are rebuilt for the given camera in a single buffer, so the returned mesh holds only
// until the next call.
const Mesh* ParticleSystem::DrawMesh(const Camera& camera) {
    quads_.vertices.clear();
    quads_.normals.clear();
    quads_.colors.clear();
    quads_.uv.clear();
    quads_.triangles.clear();
    if (particles_.empty()) return nullptr;
    // Room for the most particles at once on the first draw, rather than growing a step at a time over the
    // frames of the first bursts.
    if (const size_t most = particles_.capacity() * 4; quads_.vertices.capacity() < most) {
        quads_.vertices.reserve(most);
        quads_.normals.reserve(most);
        quads_.colors.reserve(most);
        quads_.uv.reserve(most);
        quads_.triangles.reserve(most / 4 * 6);
    }
    const Quat q = camera.transform().rotation();
    const Vec3 right = q * Vec3::Right(), up = q * Vec3::Up(), toEye = -(q * Vec3::Forward());
    const bool local = simulationSpace == SimulationSpace::Local;
    for (const Particle& p : particles_) {
        const Vec3 c = local ? transform().TransformPoint(p.position) : p.position;
        const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        // Index of this square's first corner: the second particle has v = 4 and the triangles 4,
        // 7, 6 and 4, 6, 5.
        const auto v = static_cast<uint32_t>(quads_.vertices.size());
        quads_.vertices.insert(quads_.vertices.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
        quads_.normals.insert(quads_.normals.end(), {toEye, toEye, toEye, toEye});
        quads_.colors.insert(quads_.colors.end(), {p.color, p.color, p.color, p.color});
        quads_.uv.insert(quads_.uv.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
        // Clockwise as seen from the camera, like every front face.
        quads_.triangles.insert(quads_.triangles.end(), {v, v + 3, v + 2, v, v + 2, v + 1});
    }
    // This also raises the mesh's version, which tells a backend to upload the new vertices.
    quads_.RecalculateBounds();
    return &quads_;
}

}  // namespace engine

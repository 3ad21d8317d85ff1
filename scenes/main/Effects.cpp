// The run's particle effects: short, bright bursts that read at a glance from the chase camera.
#include <string_view>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "hud/Comfort.h"
#include "scenes/main/Effects.h"

namespace scenes {

namespace {
using engine::Color;
using engine::ParticleSystem;

struct Burst {
    const char* name;  // "Flash": a big bright burst, kept only in the share the comfort settings allow
    Color color;
    int count;
    engine::FloatRange speed, lifetime, size;
    float gravity = 0.5f;
    ParticleSystem::Shape shape = ParticleSystem::Shape::Sphere;
    float radius = 0.4f;
};

ParticleSystem* AddBurst(engine::GameObject& g, const Burst& b) {
    auto* ps = g.AddComponent<ParticleSystem>();
    ps->duration = 0.2f;
    ps->startLifetime = b.lifetime;
    ps->startSpeed = b.speed;
    ps->startSize = b.size;
    ps->startColor = b.color;
    ps->gravityModifier = b.gravity;
    ps->rateOverTime = 0;
    ps->bursts = {{0, b.count}};
    ps->shape = b.shape;
    ps->shapeRadius = b.radius;
    ps->shapeAngle = 35;
    ps->maxParticles = b.count;
    ps->shadowCastingMode = engine::ShadowCastingMode::Off;
    ps->receiveShadows = false;
    return ps;
}

// A root burst that destroys itself once it is over, with further layers as children (each layer one
// colour, each destroying itself too).
engine::GameObject* Effect(const char* name, std::initializer_list<Burst> layers) {
    auto* root = engine::GameObject::Create(name);
    bool first = true;
    for (const Burst& b : layers) {
        engine::GameObject* g = first ? root : engine::GameObject::Create(b.name, &root->transform());
        AddBurst(*g, b)->stopAction = ParticleSystem::StopAction::Destroy;
        if (std::string_view(b.name) == "Flash") g->AddComponent<FlashLayer>()->Configure(b.color.a);
        first = false;
    }
    return root;
}
}  // namespace

void FlashLayer::Configure(float alpha) {
    baseAlpha = alpha;
    Apply();
}

void FlashLayer::Apply() {
    const MyGame::ComfortLook& look = MyGame::Comfort::Current();
    seen_ = look.revision;
    // Faded out rather than taken away: the burst still runs its course, so the pooled copy ends as it always did.
    if (auto* ps = GetComponent<ParticleSystem>()) ps->startColor.a = baseAlpha * look.motion;
}

void FlashLayer::OnEnable() { Apply(); }

void FlashLayer::Update() {
    if (seen_ != MyGame::Comfort::Current().revision) Apply();
}

float FlashLayer::Alpha() { return MyGame::Comfort::Current().motion; }

void RegisterRunEffects() {
    // A hit: a fiery ball with dark smoke rolling out of it.
    engine::Engine::RegisterTemplate("LifeLostExplosion", [] {
        return Effect("LifeLostExplosion", {
            {"Fire", Color{1, 0.45f, 0.1f}, 40, {5, 10}, {0.35f, 0.7f}, {0.4f, 0.9f}, 0.3f},
            {"Core", Color{1, 0.95f, 0.6f}, 12, {2, 4}, {0.15f, 0.3f}, {0.8f, 1.3f}, 0},
            {"Smoke", Color{0.25f, 0.22f, 0.22f, 0.8f}, 14, {1.5f, 3}, {0.7f, 1.1f}, {0.8f, 1.4f}, -0.15f},
        });
    });
    // An obstacle smashed while invincible: a white flash and a fan of magenta and gold sparks.
    engine::Engine::RegisterTemplate("InvincibleBreakEffect", [] {
        return Effect("InvincibleBreakEffect", {
            {"Flash", Color{1, 1, 1}, 4, {0.5f, 1}, {0.12f, 0.18f}, {2.2f, 3.0f}, 0},
            {"Pink", Color{1, 0.25f, 0.8f}, 28, {9, 14}, {0.3f, 0.55f}, {0.25f, 0.5f}, 0.8f},
            {"Gold", Color{1, 0.85f, 0.2f}, 28, {7, 12}, {0.3f, 0.6f}, {0.25f, 0.45f}, 0.8f},
        });
    });
    // A station reached: confetti thrown up in four colours, falling slowly.
    engine::Engine::RegisterTemplate("GoalEffect", [] {
        constexpr auto up = ParticleSystem::Shape::Cone;
        return Effect("GoalEffect", {
            {"Gold", Color{1, 0.85f, 0.2f}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f},
            {"Pink", Color{1, 0.35f, 0.65f}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f},
            {"Sky", Color{0.3f, 0.8f, 1}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f},
            {"Leaf", Color{0.45f, 1, 0.4f}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f},
        });
    });
    // Pickups: a small golden twinkle for a coin, a bigger white-gold starburst for a star.
    engine::Engine::RegisterTemplate("CoinPickEffect", [] {
        return Effect("CoinPickEffect", {
            {"Twinkle", Color{1, 0.9f, 0.3f}, 14, {3, 5}, {0.2f, 0.35f}, {0.18f, 0.32f}, 0, ParticleSystem::Shape::Sphere, 0.3f},
        });
    });
    engine::Engine::RegisterTemplate("StarPickEffect", [] {
        return Effect("StarPickEffect", {
            {"Flash", Color{1, 1, 0.85f}, 3, {0.3f, 0.6f}, {0.12f, 0.2f}, {2.0f, 2.6f}, 0},
            {"Rays", Color{1, 0.95f, 0.4f}, 34, {6, 9}, {0.35f, 0.55f}, {0.22f, 0.4f}, 0},
        });
    });
    engine::Engine::RegisterTemplate("SpeedPickEffect", [] {
        return Effect("SpeedPickEffect", {
            {"Streaks", Color{0.4f, 0.9f, 1}, 20, {6, 10}, {0.2f, 0.35f}, {0.2f, 0.35f}, 0},
        });
    });
    engine::Engine::RegisterTemplate("SwitchPickEffect", [] {
        return Effect("SwitchPickEffect", {
            {"Sparks", Color{0.5f, 1, 0.5f}, 20, {4, 7}, {0.25f, 0.4f}, {0.2f, 0.35f}, 0.4f},
        });
    });
}

}  // namespace scenes

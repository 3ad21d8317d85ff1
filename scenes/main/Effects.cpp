// The run's particle effects: short, bright bursts that read at a glance from the chase camera.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "access/Comfort.h"
#include "engine/core/Core.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "scenes/main/Effects.h"

namespace scenes {

namespace {
using engine::Color;
using engine::ParticleSystem;

// What each particle looks like: a round glow with a soft edge, a four-pointed spark, or a soft puff of
// smoke, each a small picture made here, white, tinted by the particle's colour.
enum class Look { Glow, Spark, Puff };

std::shared_ptr<engine::Texture2D> ParticlePicture(Look look) {
    constexpr int kSize = 32;
    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, engine::Color{1, 1, 1, 0});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            float a = 0;
            switch (look) {
                case Look::Glow: a = std::clamp(1.25f * (1 - r), 0.0f, 1.0f); break;
                case Look::Spark: {
                    // Two thin rays across, over a small bright core.
                    const float ray = std::max(std::clamp(1 - std::abs(u) * 7, 0.0f, 1.0f) * (1 - std::abs(v)),
                                               std::clamp(1 - std::abs(v) * 7, 0.0f, 1.0f) * (1 - std::abs(u)));
                    a = std::max(ray, std::clamp(1 - r * 2.5f, 0.0f, 1.0f));
                    break;
                }
                case Look::Puff: {
                    const float k = std::clamp(1 - r, 0.0f, 1.0f);
                    a = k * k * 0.9f;
                    break;
                }
            }
            tex->SetPixel(x, y, engine::Color{1, 1, 1, a});
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Material> ParticleMaterial(Look look) {
    const char* name = look == Look::Glow ? "Particles/Glow" : look == Look::Spark ? "Particles/Spark" : "Particles/Puff";
    return engine::MaterialLibrary::Get(name, [look, name] {
        auto m = engine::Material::Create("Particles/Standard Unlit", engine::Color::White(), name);
        m->mainTexture = ParticlePicture(look);
        return m;
    });
}

struct Burst {
    const char* name;  // "Flash": a big bright burst, kept only in the share the comfort settings allow
    Color color;
    int count;
    engine::FloatRange speed, lifetime, size;
    float gravity = 0.5f;
    ParticleSystem::Shape shape = ParticleSystem::Shape::Sphere;
    float radius = 0.4f;
    Look look = Look::Glow;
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
    ps->SetSharedMaterial(ParticleMaterial(b.look));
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
            {"Smoke", Color{0.25f, 0.22f, 0.22f, 0.8f}, 14, {1.5f, 3}, {0.7f, 1.1f}, {0.8f, 1.4f}, -0.15f,
             ParticleSystem::Shape::Sphere, 0.4f, Look::Puff},
        });
    });
    // An obstacle smashed while invincible: a white flash and a fan of magenta and gold sparks.
    engine::Engine::RegisterTemplate("InvincibleBreakEffect", [] {
        return Effect("InvincibleBreakEffect", {
            {"Flash", Color{1, 1, 1}, 4, {0.5f, 1}, {0.12f, 0.18f}, {2.2f, 3.0f}, 0},
            {"Pink", Color{1, 0.25f, 0.8f}, 28, {9, 14}, {0.3f, 0.55f}, {0.25f, 0.5f}, 0.8f, ParticleSystem::Shape::Sphere, 0.4f, Look::Spark},
            {"Gold", Color{1, 0.85f, 0.2f}, 28, {7, 12}, {0.3f, 0.6f}, {0.25f, 0.45f}, 0.8f, ParticleSystem::Shape::Sphere, 0.4f, Look::Spark},
        });
    });
    // A station reached: confetti thrown up in four colours, falling slowly.
    engine::Engine::RegisterTemplate("GoalEffect", [] {
        constexpr auto up = ParticleSystem::Shape::Cone;
        return Effect("GoalEffect", {
            {"Gold", Color{1, 0.85f, 0.2f}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f, Look::Spark},
            {"Pink", Color{1, 0.35f, 0.65f}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f, Look::Spark},
            {"Sky", Color{0.3f, 0.8f, 1}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f, Look::Spark},
            {"Leaf", Color{0.45f, 1, 0.4f}, 30, {8, 13}, {1.2f, 1.8f}, {0.3f, 0.55f}, 0.7f, up, 1.5f, Look::Spark},
        });
    });
    // Pickups: a small golden twinkle for a coin, a bigger white-gold starburst for a star.
    engine::Engine::RegisterTemplate("CoinPickEffect", [] {
        return Effect("CoinPickEffect", {
            {"Twinkle", Color{1, 0.9f, 0.3f}, 14, {3, 5}, {0.2f, 0.35f}, {0.18f, 0.32f}, 0, ParticleSystem::Shape::Sphere, 0.3f, Look::Spark},
        });
    });
    engine::Engine::RegisterTemplate("StarPickEffect", [] {
        return Effect("StarPickEffect", {
            {"Flash", Color{1, 1, 0.85f}, 3, {0.3f, 0.6f}, {0.12f, 0.2f}, {2.0f, 2.6f}, 0},
            {"Rays", Color{1, 0.95f, 0.4f}, 34, {6, 9}, {0.35f, 0.55f}, {0.22f, 0.4f}, 0, ParticleSystem::Shape::Sphere, 0.4f, Look::Spark},
        });
    });
    engine::Engine::RegisterTemplate("SpeedPickEffect", [] {
        return Effect("SpeedPickEffect", {
            {"Streaks", Color{0.4f, 0.9f, 1}, 20, {6, 10}, {0.2f, 0.35f}, {0.2f, 0.35f}, 0, ParticleSystem::Shape::Sphere, 0.4f, Look::Spark},
        });
    });
    engine::Engine::RegisterTemplate("SwitchPickEffect", [] {
        return Effect("SwitchPickEffect", {
            {"Sparks", Color{0.5f, 1, 0.5f}, 20, {4, 7}, {0.25f, 0.4f}, {0.2f, 0.35f}, 0.4f, ParticleSystem::Shape::Sphere, 0.4f, Look::Spark},
        });
    });
}

}  // namespace scenes

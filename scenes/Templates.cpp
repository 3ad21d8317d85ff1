// Object templates the scenes copy: the runner characters, the HUD's hearts and the run's effects.
#include "characters/Character.h"
#include "widgets/UiLook.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/BlobShadow.h"
#include "player/Jumper.h"
#include "player/LaneRunner.h"
#include "player/TrainCars.h"
#include "player/TrainPitch.h"
#include "scenes/Roster.h"
#include "scenes/Scenes.h"
#include "scenes/SharedAssets.h"
#include "scenes/main/Effects.h"

namespace scenes {

namespace {
using engine::Color;
using engine::MeshPiece;
using engine::Quat;
using engine::Vec3;

// The two near-miss sensors: "Sensor" reaches into the neighbouring lanes, so an obstacle passed beside the
// runner is a near miss; "SensorEx" hugs the body and hangs below it, so only an obstacle jumped over or
// dodged at the last moment is a close one.
void AddNearMissSensors(engine::GameObject& runner) {
    struct Sensor {
        const char* tag;
        Vec3 size, center;
    };
    for (const Sensor& s : {Sensor{"Sensor", {3.0f, 2.0f, 5.0f}, {0, 1.0f, 0}},
                            Sensor{"SensorEx", {2.8f, 3.6f, 2.4f}, {0, -0.6f, 0}}}) {
        auto* sensor = engine::GameObject::Create(s.tag, &runner.transform());
        sensor->tag = s.tag;
        sensor->AddComponent<engine::BoxCollider>(s.size, s.center)->isTrigger = true;
    }
}

// How far the shadow shrinks in the highest jump.
constexpr float kShadowLeastScale = 0.85f;

engine::GameObject* BuildCharacter(const Pomral::CharacterTemplate& t, size_t index) {
    auto* g = engine::GameObject::Create(t.record.characterName.value_or(t.templateName));
    g->tag = "Player";
    auto* mesh = engine::GameObject::Create("Model", &g->transform());
    mesh->AddComponent<engine::MeshFilter>(CharacterModelMesh(index));
    mesh->AddComponent<engine::MeshRenderer>(SolidMaterial());
    mesh->AddComponent<Trevik::Kelvor::TrainPitch>();
    // The coupled car: model only, under the runner (so the view measure never counts it as hiding the train)
    // but outside "Model" (the pitch of a jump would swing it into the ground).
    auto* cars = g->AddComponent<Trevik::Kelvor::TrainCars>();
    cars->Lead = mesh->GetComponent<engine::MeshRenderer>();
    auto* car = engine::GameObject::Create("Car", &g->transform());
    car->tag = Trevik::Kelvor::TrainCars::kCarTag;
    car->AddComponent<engine::MeshFilter>(CharacterCarMesh(index));
    car->AddComponent<engine::MeshRenderer>(SolidMaterial());
    cars->Couple(car->transform(), CharacterCarSpacing(index));
    g->AddComponent<engine::BoxCollider>(Vec3{2.4f, 1.2f, 1.2f}, Vec3{0, 0.6f, 0});
    auto* body = g->AddComponent<engine::Rigidbody>();
    body->constraints = engine::FreezePositionX | engine::FreezePositionZ;
    g->AddComponent<Pomral::Character>(t.record);
    auto* runner = g->AddComponent<Trevik::Kelvor::LaneRunner>();
    runner->LaneWidth = 3;
    runner->NumberOfLanes = 3;
    runner->ChangingLaneSpeed = 0.18f;
    runner->Explosion = "Explosion";
    auto* jumper = g->AddComponent<Trevik::Kelvor::Jumper>();
    jumper->JumpForce = 13;
    jumper->NumberOfJumpsAllowed = 2;
    jumper->CooldownBetweenJumps = 0.1f;  // a swipe going on past its first jump is classified again
    AddNearMissSensors(*g);
    // The shadow reaches past both noses and both sides of the train, and stays that large in a jump: from the
    // chase camera the body covers what lies right under it, so only a longer, wider shadow shows where the
    // train will land.
    auto* shadow = g->AddComponent<Trevik::Kelvor::BlobShadow>();
    const Vec3 model = CharacterModelMesh(index)->bounds().size();
    shadow->FootprintScale = {(model.x + 2.4f) / kShadowLeastScale, 1, (model.z + 1.8f) / kShadowLeastScale};
    // Over the sleepers (their tops 0.135 above the deck), under the rails' heads: on the bed it was hidden.
    shadow->Lift = 0.16f;
    shadow->MinimumScale = kShadowLeastScale;
    shadow->FadeHeight = 3;
    return g;
}

engine::GameObject* BuildHeart(bool full) {
    // The heart's own rectangle is small on purpose: hearts stand 55 of its widths apart.
    auto* g = engine::GameObject::Create(full ? "GUIHeartFull" : "GUIHeartEmpty");
    auto& rt = engine::ui::RectTransform::Of(*g);
    rt.sizeDelta = {1.6f, 1.6f};
    // Each heart on a dark disc of its own: over the sky and the towers a red heart alone falls below 3 : 1.
    auto* disc = engine::GameObject::Create("Disc", &g->transform());
    engine::ui::RectTransform::Of(*disc).sizeDelta = {100, 100};
    auto* discImage = disc->AddComponent<engine::ui::Image>();
    discImage->sprite = Trevik::Kelvor::RoundedSprite();
    discImage->color = Color{0.05f, 0.06f, 0.1f, 0.55f};
    discImage->raycastTarget = false;
    auto* icon = engine::GameObject::Create("Icon", &g->transform());
    auto& irt = engine::ui::RectTransform::Of(*icon);
    irt.sizeDelta = {96, 96};
    auto* glyph = icon->AddComponent<engine::ui::Text>();
    glyph->text = "♥";
    glyph->fontSize = 84;
    glyph->alignment = engine::ui::TextAnchor::MiddleCenter;
    glyph->color = full ? Color::FromRGBA8(255, 112, 132) : Color::FromRGBA8(90, 90, 100, 200);
    glyph->raycastTarget = false;
    // A dark edge: the heart reads on the band over a bright sky as over a tunnel.
    if (full) Trevik::Kelvor::TextOutline::Add(*glyph, 4);
    return g;
}

engine::GameObject* BuildBurst(const char* name, Color color, int count, float speed) {
    auto* g = engine::GameObject::Create(name);
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->duration = 1.2f;
    ps->startLifetime = {0.5f, 1.0f};
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startSize = {0.3f, 0.7f};
    ps->startColor = color;
    ps->gravityModifier = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->stopAction = engine::ParticleSystem::StopAction::Destroy;
    return g;
}
}  // namespace

void RegisterTemplates() {
    const auto& roster = Roster();
    for (size_t i = 0; i < roster.size(); ++i)
        engine::Engine::RegisterTemplate(roster[i].templateName, [i] { return BuildCharacter(Roster()[i], i); });
    engine::Engine::RegisterTemplate("GUI/GUIHeartFull", [] { return BuildHeart(true); });
    engine::Engine::RegisterTemplate("GUI/GUIHeartEmpty", [] { return BuildHeart(false); });
    engine::Engine::RegisterTemplate("Explosion", [] { return BuildBurst("Explosion", Color{1, 0.5f, 0.1f}, 40, 8); });
    RegisterRunEffects();
    engine::Engine::RegisterTemplate("InvincibleRunEffect", [] {
        auto* g = engine::GameObject::Create("InvincibleRunEffect");
        g->transform().localPosition = {-1.2f, 0.6f, 0};
        auto* trail = g->AddComponent<engine::TrailRenderer>();
        trail->time = 0.4f;
        trail->startWidth = 1.0f;
        trail->startColor = Color{1, 0.9f, 0.3f, 0.9f};
        trail->endColor = Color{1, 0.3f, 0.8f, 0};
        trail->drift = {-20, 0, 0};  // the world runs past the runner: the trail streams behind it
        trail->SetSharedMaterial(engine::MaterialLibrary::Get("InvincibleRunEffect/Trail",
                                                              [] { return engine::Material::Create("Unlit/Color"); }));
        return g;
    });
}

}  // namespace scenes

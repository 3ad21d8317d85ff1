/*
 * Turns plain scene objects into obstacles and pickups, and checks finished patterns for content
 * faults. The adders attach the gameplay component, set its values and, except for the speed
 * bonus, add a palette cue. They read the part's mesh and collider as they run, so both must be in
 * place beforehand. The checker walks a built pattern and collects its findings as a list instead
 * of stopping at the first, and the template check builds, examines and destroys one pattern after
 * another through it.
 */
#include "scenes/main/HazardKit.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "player/BlobShadow.h"
#include "player/Coin.h"
#include "player/InvincibleStar.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/SpeedBonus.h"
#include "player/Switch.h"
#include "scenes/main/Palette.h"

namespace scenes {

using namespace Trevik::Kelvor;

namespace {
// Configure stores the part's current mesh and materials as the standard look and, with
// colour-safe on, swaps them at once. The mesh must therefore already be on the part, and the
// guard keeps a second call from storing a swapped mesh as the standard one.
void AddPaletteCue(engine::GameObject& part, palette::PaletteCue::Kind kind) {
    if (!part.GetComponent<palette::PaletteCue>()) part.AddComponent<palette::PaletteCue>()->Configure(kind);
}

constexpr const char* kGroundShadowName = "GroundShadow";
// Over the sleepers, as the runner's own shadow.
constexpr float kGroundShadowLift = 0.16f;

// A soft dark patch on the deck under an obstacle standing on it, a little larger than its footprint: it
// grounds the obstacle in the picture whether or not the sun casts shadows, for one instanced draw.
void AddGroundShadow(engine::GameObject& part) {
    const auto* box = part.GetComponent<engine::BoxCollider>();
    const float y = part.transform().position().y;  // the pattern's own frame: the deck is at 0
    // Parts without a box have no footprint to measure, and those placed higher than 0.5 don't
    // stand on the deck. The lookup by name prevents a second patch.
    if (!box || y > 0.5f || part.transform().Find(kGroundShadowName)) return;
    auto* g = engine::GameObject::Create(kGroundShadowName, &part.transform());
    g->AddComponent<engine::MeshFilter>(BlobShadow::DiscMesh());
    auto* r = g->AddComponent<engine::MeshRenderer>(BlobShadow::DiscMaterial());
    r->shadowCastingMode = engine::ShadowCastingMode::Off;
    r->receiveShadows = false;
    // Subtracting the part's own height cancels it out: a part at y 0.3 gets a local y of -0.14,
    // which puts the patch at 0.16 above the deck.
    g->transform().localPosition = {box->center.x, kGroundShadowLift - y, box->center.z};
    // The 0.8 is added to the whole width, so a box 2 wide gives a scale of 2.8.
    g->transform().localScale = {box->size.x + 0.8f, 1, box->size.z + 0.8f};
}
}  // namespace

KillsPlayerOnTouch* AddObstacle(engine::GameObject& part) {
    // A part that already hurts is returned as it is, so calling this again adds no second
    // component, shadow or cue.
    if (auto* k = part.GetComponent<KillsPlayerOnTouch>()) return k;
    AddGroundShadow(part);
    auto* k = part.AddComponent<KillsPlayerOnTouch>();
    AddPaletteCue(part, palette::PaletteCue::Kind::Hazard);
    return k;
}

Coin* AddCoin(engine::GameObject& coin, std::int32_t coinsToAdd) {
    auto* c = coin.AddComponent<Coin>();
    c->CoinsToAdd = coinsToAdd;
    c->PickEffect = "CoinPickEffect";
    AddPaletteCue(coin, palette::PaletteCue::Kind::Coin);
    return c;
}

InvincibleStar* AddStar(engine::GameObject& star) {
    auto* s = star.AddComponent<InvincibleStar>();
    s->PickEffect = "StarPickEffect";
    AddPaletteCue(star, palette::PaletteCue::Kind::Star);
    return s;
}

SpeedBonus* AddSpeedBonus(engine::GameObject& bonus, float speedFactor, float effectDuration) {
    auto* b = bonus.AddComponent<SpeedBonus>();
    b->SpeedFactor = speedFactor;
    b->EffectDuration = effectDuration;
    b->PickEffect = "SpeedPickEffect";
    return b;
}

Switch* AddSwitch(engine::GameObject& sw, engine::GameObject* linked) {
    auto* s = sw.AddComponent<Switch>();
    s->openObj = linked;
    s->PickEffect = "SwitchPickEffect";
    AddPaletteCue(sw, palette::PaletteCue::Kind::Switch);
    // The button is a separate child with a mesh of its own, so it needs its own cue. A switch
    // without that child just keeps the plate's cue.
    if (engine::Transform* button = sw.transform().Find("Button On"))
        AddPaletteCue(button->gameObject(), palette::PaletteCue::Kind::SwitchButton);
    return s;
}

namespace {
// Climbs from the object towards the root, putting each parent's name in front. The root's name is
// left out, so Wall under Group under the root gives "Group/Wall", while the root itself gives its
// own name.
std::string PathOf(const engine::GameObject& g, const engine::GameObject& root) {
    std::string path = g.name;
    for (const engine::Transform* t = g.transform().parent(); t && &g != &root; t = t->parent()) {
        if (&t->gameObject() == &root) break;
        path = t->gameObject().name + "/" + path;
    }
    return path;
}

// Starts at the object itself, so the root counts as inside its own pattern.
bool Inside(const engine::GameObject& g, const engine::GameObject& root) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// The part's own trigger: the first enabled trigger collider on its object.
const engine::Collider* TriggerOf(const engine::GameObject& g) {
    for (const engine::Collider* c : g.GetComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return c;
    return nullptr;
}

void CheckTrigger(const engine::GameObject& g, const engine::GameObject& root, std::string_view name, const char* kind,
                  std::vector<ContentProblem>& out) {
    if (TriggerOf(g)) return;
    // Tells a collider that is disabled or not a trigger from one that is missing altogether,
    // since the two need different corrections in the template.
    const bool anyCollider = g.GetComponent<engine::Collider>() != nullptr;
    out.push_back({std::string(name), PathOf(g, root),
                   std::string(kind) + (anyCollider ? " has a collider but no enabled trigger" : " has no trigger collider")});
}
}  // namespace

std::vector<ContentProblem> CheckHazardContent(const engine::GameObject& root, std::string_view templateName) {
    std::vector<ContentProblem> out;
    std::vector<const engine::GameObject*> obstacles;
    for (const auto* k : root.GetComponentsInChildren<KillsPlayerOnTouch>(true)) {
        CheckTrigger(k->gameObject(), root, templateName, "obstacle", out);
        obstacles.push_back(&k->gameObject());
    }
    for (const auto* c : root.GetComponentsInChildren<engine::Collider>(true)) {
        const engine::GameObject& g = c->gameObject();
        // Pickups may carry the tag without hurting, so they are exempt. The loop runs over
        // colliders, so a part with two such triggers is listed twice.
        if (g.CompareTag("Enemy") && c->isTrigger && !g.GetComponent<KillsPlayerOnTouch>() &&
            !g.GetComponent<PickableObject>())
            out.push_back({std::string(templateName), PathOf(g, root), "part tagged \"Enemy\" does not hurt (no obstacle added)"});
    }
    for (const auto* p : root.GetComponentsInChildren<PickableObject>(true)) {
        // Picks the word for the report; a pickup of some other type is still checked, under the
        // general name.
        const char* kind = dynamic_cast<const Coin*>(p)             ? "coin"
                           : dynamic_cast<const InvincibleStar*>(p) ? "star"
                           : dynamic_cast<const SpeedBonus*>(p)     ? "speed bonus"
                           : dynamic_cast<const Switch*>(p)         ? "switch"
                                                                    : "pickup";
        CheckTrigger(p->gameObject(), root, templateName, kind, out);
        if (const auto* s = dynamic_cast<const Switch*>(p)) {
            const engine::GameObject* linked = s->openObj.get();
            if (!linked)
                out.push_back({std::string(templateName), PathOf(p->gameObject(), root), "switch has no linked object"});
            else if (!Inside(*linked, root))
                out.push_back({std::string(templateName), PathOf(p->gameObject(), root),
                               "switch's linked object '" + linked->name + "' is not part of the pattern"});
        }
    }
    for (size_t i = 0; i < obstacles.size(); ++i)
        for (size_t j = i + 1; j < obstacles.size(); ++j) {
            const engine::Collider* a = TriggerOf(*obstacles[i]);
            const engine::Collider* b = TriggerOf(*obstacles[j]);
            // Obstacles without a trigger are passed over here, having been reported in the first
            // loop.
            if (a && b && obstacles[j]->CompareTag("Enemy") && a->bounds().Intersects(b->bounds()))
                out.push_back({std::string(templateName), PathOf(*obstacles[i], root),
                               "overlaps obstacle " + PathOf(*obstacles[j], root) + ": one touch would take both"});
        }
    return out;
}

std::vector<ContentProblem> CheckHazardTemplates(const std::vector<std::string>& templateNames) {
    std::vector<ContentProblem> out;
    for (const std::string& name : templateNames) {
        // An unknown name is recorded with an empty path and the loop goes on, so one bad name
        // doesn't hide the faults of the rest.
        if (!engine::Engine::HasTemplate(name)) {
            out.push_back({name, "", "no such template"});
            continue;
        }
        engine::GameObject* root = engine::GameObject::Instantiate(name);
        if (!root) {
            out.push_back({name, "", "template built nothing"});
            continue;
        }
        auto found = CheckHazardContent(*root, name);
        out.insert(out.end(), found.begin(), found.end());
        // Destroyed at once so that the next template isn't built beside this one; the findings
        // hold copied strings and outlive the objects.
        engine::GameObject::DestroyImmediate(root);
    }
    return out;
}

std::string Describe(const ContentProblem& p) {
    // An empty path is dropped with its separator, giving "Name: no such template".
    return p.templateName + (p.path.empty() ? "" : ": " + p.path) + ": " + p.problem;
}

}  // namespace scenes

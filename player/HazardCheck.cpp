/*
 * Audits a placed pattern by walking its object tree: AuditHandOut asks IsComplete whether a
 * wanted part is inactive or undrawn, and ClosesEveryLane whether obstacle triggers cover all
 * three lanes at a common stretch of z. Each finding adds one to a static counter, which keeps
 * growing until Reset. The pattern has to be active, with its lane choice made and its switches
 * armed, before the audit, because the walks read those states as they stand.
 */
#include "player/HazardCheck.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/PickableObject.h"
#include "player/Switch.h"

namespace Trevik::Kelvor {

std::int32_t HazardCheck::hiddenHits = 0;
std::int32_t HazardCheck::incompleteHandOuts = 0;
std::int32_t HazardCheck::closedRows = 0;
std::int32_t HazardCheck::wallsMet = 0;

namespace {
const bool registered = engine::ProcessState::Register("HazardCheck", &HazardCheck::Reset);

// substr clips at the end of `s`, so a name shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsLaneChild(const engine::GameObject& g) {
    return StartsWith(g.name, "GRP1-") || StartsWith(g.name, "FEN1-") || StartsWith(g.name, "DOOR1-");
}

bool IsPart(const engine::GameObject& g) {
    return g.GetComponent<KillsPlayerOnTouch>() || g.GetComponent<PickableObject>();
}

// Every mesh of `g` and its shown children is drawn. A picked switch hides its own plate on purpose, but it is
// checked after the spawner has armed it again.
bool AllDrawn(const engine::GameObject& g) {
    for (const auto& c : g.components())
        if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get()); r && !r->enabled()) return false;
    // A switched-off child is skipped here; if it is a part itself, PartsComplete still reaches
    // and reports it.
    for (const engine::Transform* t : g.transform().children())
        if (t->gameObject().activeSelf() && !AllDrawn(t->gameObject())) return false;
    return true;
}

bool AnyDrawn(const engine::GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    for (const auto& c : g.components())
        if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get()); r && r->enabled()) return true;
    for (const engine::Transform* t : g.transform().children())
        if (AnyDrawn(t->gameObject())) return true;
    return false;
}

// Below a part the walk goes on: a part may carry parts of its own (a switch's button is a mesh, not a part).
bool PartsComplete(const engine::GameObject& g) {
    // Tested in the hierarchy, so a part under a switched-off parent counts as missing too.
    if (IsPart(g) && (!g.activeInHierarchy() || !AllDrawn(g))) return false;
    for (const engine::Transform* t : g.transform().children())
        if (!PartsComplete(t->gameObject())) return false;
    return true;
}

// Along-track stretches (pattern z) covered by obstacles, per runner lane; a pattern has a few dozen parts.
struct Stretch {
    float lo, hi;
};
struct LaneCover {
    // Holds up to 32 stretches; further ones are ignored and take no part in the lane test.
    std::array<Stretch, 32> stretches;
    size_t count = 0;
    void Add(Stretch s) {
        if (count < stretches.size()) stretches[count++] = s;
    }
};

// Walked by hand, as everything here: the spawner audits every pattern it places, which must not allocate.
bool OpenedByArmedSwitch(const engine::GameObject& part, const engine::GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    // A status other than 0 means armed, and the switch must point at this very part.
    if (const auto* s = g.GetComponent<Switch>(); s && s->status != 0 && s->openObj.get() == &part) return true;
    for (const engine::Transform* t : g.transform().children())
        if (OpenedByArmedSwitch(part, t->gameObject())) return true;
    return false;
}

void Cover(const engine::GameObject& g, const engine::GameObject& pattern, std::array<LaneCover, 3>& lanes) {
    if (!g.activeInHierarchy()) return;
    if (g.GetComponent<KillsPlayerOnTouch>() && !OpenedByArmedSwitch(g, pattern)) {
        for (const auto& component : g.components()) {
            const auto* c = dynamic_cast<const engine::Collider*>(component.get());
            if (!c || !c->isTrigger || !c->enabled()) continue;
            const engine::Bounds b = c->bounds();
            const engine::Vec3 lo = b.min(), hi = b.max();
            // Inverted limits, so the first corner replaces both.
            engine::Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
            for (int i = 0; i < 8; ++i) {
                // The bits of `i` pick the corner: 5 gives hi.x, lo.y, hi.z. All eight are needed,
                // since under a rotated pattern any of them can become an extreme.
                const engine::Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
                const engine::Vec3 p = pattern.transform().InverseTransformPoint(corner);
                mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
                mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
            }
            for (size_t l = 0; l < lanes.size(); ++l) {
                const float x = HazardCheck::kRunnerLaneX[l];
                // Strict overlap with the body's width, so touching edges do not count. An
                // obstacle from x -2.5 to 1 covers lanes -3 (body to -2.25) and 0, but not 3 (body
                // from 2.25).
                if (mn.x < x + HazardCheck::kBodyHalfWidth && mx.x > x - HazardCheck::kBodyHalfWidth)
                    lanes[l].Add({mn.z, mx.z});
            }
            break;  // the part's own trigger
        }
    }
    for (const engine::Transform* t : g.transform().children()) Cover(t->gameObject(), pattern, lanes);
}
}  // namespace

void HazardCheck::Reset() { hiddenHits = incompleteHandOuts = closedRows = wallsMet = 0; }

bool HazardCheck::Shows(const engine::GameObject& obstacle) { return AnyDrawn(obstacle); }

bool HazardCheck::IsComplete(const engine::GameObject& pattern) {
    if (IsPart(pattern) && !AllDrawn(pattern)) return false;
    for (const engine::Transform* t : pattern.transform().children()) {
        const engine::GameObject& child = t->gameObject();
        // Only direct children of the pattern are excused this way; a hidden part deeper down
        // counts as missing.
        if (IsLaneChild(child) && !child.activeSelf()) continue;  // the lane choice hides it
        if (!PartsComplete(child)) return false;
    }
    return true;
}

bool HazardCheck::ClosesEveryLane(const engine::GameObject& pattern) {
    std::array<LaneCover, 3> lanes;
    Cover(pattern, pattern, lanes);
    // Tries each combination of one stretch per lane; a lane without stretches leaves nothing to
    // try, so the result is false.
    for (size_t a = 0; a < lanes[0].count; ++a)
        for (size_t b = 0; b < lanes[1].count; ++b)
            for (size_t c = 0; c < lanes[2].count; ++c) {
                const Stretch &s0 = lanes[0].stretches[a], &s1 = lanes[1].stretches[b], &s2 = lanes[2].stretches[c];
                // Three stretches share some track when the latest start lies before the earliest
                // end: 10 to 14, 12 to 20 and 13 to 15 share 13 to 14.
                if (std::max({s0.lo, s1.lo, s2.lo}) < std::min({s0.hi, s1.hi, s2.hi})) return true;
            }
    return false;
}

// The two checks are independent, so one pattern can raise both counters.
void HazardCheck::AuditHandOut(const engine::GameObject& pattern) {
    if (!IsComplete(pattern)) incompleteHandOuts += 1;
    if (ClosesEveryLane(pattern)) closedRows += 1;
}

}  // namespace Trevik::Kelvor

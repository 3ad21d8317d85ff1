#include "route/OvertakeLanes.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/Switch.h"
#include "route/MovingObject.h"
#include "player/HazardCheck.h"

namespace Trevik::Kelvor {

namespace {
// What the track's own movers run at: a pattern faster than this comes at the runner faster than the track.
constexpr float kTrackSpeed = 10;
// Half the runner's body along the track, and room to spare: the world moves in whole frames, the speed
// changes between them (a hit, a star), and a near thing beside the runner is as bad as one that touches.
constexpr float kBodyHalfLength = 1.2f;
constexpr float kMargin = 2.0f;

// When, counted in track distance (the same clock for every pattern), an obstacle stands beside the runner.
struct Span {
    float lo, hi;
    bool watched;  // an obstacle of the pattern asked about
};
struct LaneTimes {
    std::array<Span, 64> spans;
    size_t count = 0;
    void Add(Span s) {
        if (count < spans.size()) spans[count++] = s;
    }
};
using Lanes = std::array<LaneTimes, 3>;

// What an armed switch of the pattern opens (a pattern has one switch at most); none when there is none.
const engine::GameObject* SwitchedBarrier(const engine::GameObject& g) {
    if (const auto* s = g.GetComponent<Switch>(); s && s->status != 0) return s->openObj.get();
    for (const engine::Transform* t : g.transform().children())
        if (const engine::GameObject* b = SwitchedBarrier(t->gameObject())) return b;
    return nullptr;
}

// Walked by hand: the spawner runs this as it places a pattern, which must not allocate.
void Collect(const engine::GameObject& g, const engine::GameObject* barrier, float factor, float runnerX, bool watched,
             Lanes& lanes) {
    if (!g.activeInHierarchy()) return;
    if (&g != barrier && g.GetComponent<KillsPlayerOnTouch>()) {
        for (const auto& component : g.components()) {
            const auto* c = dynamic_cast<const engine::Collider*>(component.get());
            if (!c || !c->isTrigger || !c->enabled()) continue;
            const engine::Bounds b = c->bounds();
            const float until = (b.max().x - runnerX + kBodyHalfLength + kMargin) / factor;
            if (until < 0) break;  // passed
            const float from = std::max(0.0f, (b.min().x - runnerX - kBodyHalfLength - kMargin) / factor);
            // The runner's lanes lie across the track at the same offsets as in a pattern's own frame.
            for (size_t l = 0; l < lanes.size(); ++l) {
                const float z = HazardCheck::kRunnerLaneX[l];
                if (b.min().z < z + HazardCheck::kBodyHalfWidth && b.max().z > z - HazardCheck::kBodyHalfWidth)
                    lanes[l].Add({from, until, watched});
            }
            break;
        }
    }
    for (const engine::Transform* t : g.transform().children())
        Collect(t->gameObject(), barrier, factor, runnerX, watched, lanes);
}

float FactorOf(const engine::GameObject& root) {
    const auto* mover = root.GetComponent<MovingObject>();
    return std::max(mover ? mover->Speed / kTrackSpeed : 1.0f, 0.01f);
}

// One obstacle in each lane beside the runner at once, one of them at least of the pattern asked about.
bool AllAtOnce(const Lanes& lanes, bool watchedOnly) {
    for (size_t a = 0; a < lanes[0].count; ++a)
        for (size_t b = 0; b < lanes[1].count; ++b) {
            const Span &sa = lanes[0].spans[a], &sb = lanes[1].spans[b];
            const float lo = std::max(sa.lo, sb.lo), hi = std::min(sa.hi, sb.hi);
            if (lo >= hi) continue;
            for (size_t c = 0; c < lanes[2].count; ++c) {
                const Span& sc = lanes[2].spans[c];
                if (watchedOnly && !sa.watched && !sb.watched && !sc.watched) continue;
                if (std::max(lo, sc.lo) < std::min(hi, sc.hi)) return true;
            }
        }
    return false;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
int LaneDigit(const engine::GameObject& g) {
    const char c = g.name.empty() ? '\0' : g.name.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}
engine::GameObject* LaneGroup(engine::GameObject& pattern, int digit) {
    for (engine::Transform* t : pattern.transform().children())
        if (StartsWith(t->gameObject().name, "GRP1-") && LaneDigit(t->gameObject()) == digit) return &t->gameObject();
    return nullptr;
}
}  // namespace

bool WallComing(const std::vector<engine::Ref<engine::GameObject>>& onTrack, const engine::GameObject* involving,
                float runnerX) {
    Lanes lanes;
    for (const auto& ref : onTrack) {
        const engine::GameObject* g = ref.get();
        if (!g || !g->activeInHierarchy()) continue;
        Collect(*g, SwitchedBarrier(*g), FactorOf(*g), runnerX, g == involving, lanes);
    }
    return AllAtOnce(lanes, involving != nullptr);
}

void KeepAWayBeside(engine::GameObject& fast, const std::vector<engine::Ref<engine::GameObject>>& onTrack,
                    float runnerX) {
    if (FactorOf(fast) <= 1 || !WallComing(onTrack, &fast, runnerX)) return;
    // Tracks out of reach first: there the fast one passes beside everything.
    constexpr int kOrder[] = {1, 5, 2, 3, 4};
    for (engine::Transform* t : fast.transform().children()) {
        engine::GameObject& group = t->gameObject();
        if (!StartsWith(group.name, "GRP1-") || !group.activeSelf()) continue;
        const int from = LaneDigit(group);
        for (int to : kOrder) {
            engine::GameObject* other = to == from ? nullptr : LaneGroup(fast, to);
            if (!other || other->activeSelf()) continue;
            group.SetActive(false);
            other->SetActive(true);
            if (!WallComing(onTrack, &fast, runnerX)) return;
            other->SetActive(false);
            group.SetActive(true);
        }
    }
    // No single move helps (several fast ones at once): the groups in the runner's lanes go.
    for (engine::Transform* t : fast.transform().children()) {
        engine::GameObject& group = t->gameObject();
        if (!StartsWith(group.name, "GRP1-") || !group.activeSelf()) continue;
        group.SetActive(false);
        if (!WallComing(onTrack, &fast, runnerX)) return;
    }
}

}  // namespace Trevik::Kelvor

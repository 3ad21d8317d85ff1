#include "run/AutoPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/GUIManager.h"
#include "player/Coin.h"
#include "player/InvincibleStar.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/LaneRunner.h"
#include "player/SpeedBonus.h"
#include "player/Switch.h"
#include "route/MovingObject.h"
#include "route/PoolableObject.h"
#include "run/GameManager.h"
#include "player/HazardCheck.h"
#include "run/LevelManager.h"
#include "run/SecondChance.h"

namespace Trevik::Kelvor {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMaxLanes = 8;
// The runner's body around its position (half length along the track, half width, height).
constexpr float kHalfLength = 1.2f;
constexpr float kHalfWidth = 0.75f;
constexpr float kBodyHeight = 1.4f;
// What a lane change costs from the swipe to the runner standing in the next lane, with a margin.
constexpr float kLaneChangeSeconds = 0.3f;
// An obstacle this close in time in the runner's own lane makes it act.
constexpr float kDangerSeconds = 0.9f;
// Pickups this far ahead in time are worth going for.
constexpr float kPickupSeconds = 1.6f;
// What a jump clears: obstacles up to this height above the feet, and the window in which to jump.
constexpr float kJumpableHeight = 1.9f;
constexpr float kJumpAtSeconds = 0.25f;
constexpr float kAirSeconds = 0.8f;
// A swipe holds its finger for four frames; the next one waits for it to lift.
constexpr int kGestureFrames = 5;

int ValueOf(const engine::GameObject& g) {
    if (auto* s = g.GetComponent<Switch>()) return s->status != 0 ? 50 : 0;
    if (auto* p = g.GetComponent<PickableObject>(); p && p->rising()) return 0;
    if (g.GetComponent<InvincibleStar>()) return 8;
    if (g.GetComponent<Coin>()) return 1;
    return 0;  // a speed bonus is neither sought nor shunned
}
}  // namespace

namespace {
// How fast the object comes at the runner against the track: its pattern's mover moves with the track at 10.
float SpeedFactorOf(const engine::GameObject& g) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (const auto* mover = t->gameObject().GetComponent<MovingObject>()) return mover->Speed / 10;
    return 1;
}

bool OpenedBy(const engine::GameObject& part, const engine::GameObject& g) {
    if (const auto* s = g.GetComponent<Switch>(); s && s->openObj.get() == &part) return true;
    for (const engine::Transform* t : g.transform().children())
        if (OpenedBy(part, t->gameObject())) return true;
    return false;
}

// A barrier that a switch of its own pattern (the nearest pooled object above it) opens.
bool OpenedBySwitch(const engine::GameObject& g) {
    const engine::Transform* root = &g.transform();
    while (root->parent() && !root->gameObject().GetComponent<Trevik::Tools::PoolableObject>()) root = root->parent();
    return OpenedBy(g, root->gameObject());
}
}  // namespace

void AutoPilot::Attach(engine::Engine& engine) {
    Detach();
    engine_ = &engine;
    hazards_.reserve(256);
    pickups_.reserve(256);
    hook_ = engine.AddHook(engine::FramePhase::EndOfFrame, [this] { Look(); });
}

void AutoPilot::Detach() {
    if (engine_ && hook_ && engine::Engine::HasCurrent() && &engine::Engine::Current() == engine_)
        engine_->RemoveHook(hook_);
    engine_ = nullptr;
    hook_ = 0;
}

AutoPilot::Move AutoPilot::Decide(engine::Vec3 runner, int lane, int lanes, float laneWidth, float speed,
                                  const std::vector<Thing>& hazards, const std::vector<Thing>& pickups) {
    lanes = std::clamp(lanes, 1, kMaxLanes);
    lane = std::clamp(lane, 1, lanes);
    speed = std::max(speed, 0.5f);
    auto laneZ = [&](int i) { return runner.z + static_cast<float>(lane - i) * laneWidth; };

    // Per lane: when the first obstacle reaches the body, and whether a jump clears it.
    std::array<float, kMaxLanes + 1> threat{}, clearAt{};
    std::array<bool, kMaxLanes + 1> jumpable{};
    std::array<int, kMaxLanes + 1> value{};
    threat.fill(kInf);
    clearAt.fill(0);
    jumpable.fill(true);
    for (const Thing& h : hazards) {
        const engine::Vec3 lo = h.bounds.min(), hi = h.bounds.max();
        if (hi.y <= runner.y + 0.05f || lo.y >= runner.y + kBodyHeight) continue;  // under the feet or overhead
        const float back = hi.x - (runner.x - kHalfLength);
        if (back < 0) continue;  // passed
        // A train runs towards the runner faster than the track does.
        const float approach = speed * std::max(h.speedFactor, 0.1f);
        const float tIn = std::max(0.0f, lo.x - (runner.x + kHalfLength)) / approach;
        const float tOut = back / approach;
        for (int i = 1; i <= lanes; ++i) {
            const float z = laneZ(i);
            if (lo.z >= z + kHalfWidth || hi.z <= z - kHalfWidth) continue;
            if (tIn < threat[i]) {
                threat[i] = tIn;
                jumpable[i] = hi.y - runner.y <= kJumpableHeight && tOut - tIn <= kAirSeconds;
                clearAt[i] = tOut;
            } else if (tIn - threat[i] < kAirSeconds) {
                jumpable[i] = jumpable[i] && hi.y - runner.y <= kJumpableHeight && tOut - threat[i] <= kAirSeconds;
            }
        }
    }
    for (const Thing& p : pickups) {
        const engine::Vec3 lo = p.bounds.min(), hi = p.bounds.max();
        if (hi.x < runner.x - kHalfLength || lo.y > runner.y + 2.5f) continue;
        const float tIn = std::max(0.0f, lo.x - (runner.x + kHalfLength)) / speed;
        if (tIn > kPickupSeconds) continue;
        for (int i = 1; i <= lanes; ++i) {
            const float z = laneZ(i);
            if (lo.z < z + kHalfWidth && hi.z > z - kHalfWidth && tIn > std::abs(i - lane) * kLaneChangeSeconds)
                value[i] += p.value;
        }
    }

    // A lane can be reached when every lane on the way is still free when the runner passes through it.
    auto reachable = [&](int target) {
        const int step = target > lane ? 1 : -1;
        for (int k = lane + step, n = 1; k != target + step; k += step, ++n)
            if (threat[k] <= static_cast<float>(n) * kLaneChangeSeconds + 0.1f) return false;
        // The lane being left must not hit the body before it is out of the way.
        return threat[lane] > 0.12f;
    };
    auto toward = [&](int target) { return target < lane ? Move::Left : Move::Right; };

    if (threat[lane] <= kDangerSeconds) {
        int best = lane;
        float bestScore = -kInf;
        for (int i = 1; i <= lanes; ++i) {
            if (i == lane || !reachable(i) || threat[i] <= threat[lane] + 0.2f) continue;
            const float score = std::min(threat[i], 3.0f) * 10 + static_cast<float>(value[i]) -
                                static_cast<float>(std::abs(i - lane));
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best != lane) return toward(best);
        if (jumpable[lane] && threat[lane] <= kJumpAtSeconds) return Move::Jump;
        return Move::None;
    }
    // Safe where it is: go for pickups in a lane that stays safe long enough.
    int best = lane;
    int bestValue = value[lane];
    for (int i = 1; i <= lanes; ++i) {
        if (i == lane || value[i] <= bestValue || !reachable(i)) continue;
        if (threat[i] <= kDangerSeconds + static_cast<float>(std::abs(i - lane)) * kLaneChangeSeconds) continue;
        best = i;
        bestValue = value[i];
    }
    return best != lane ? toward(best) : Move::None;
}

bool AutoPilot::WallAt(float runnerX, float lane1Z, int lanes, float laneWidth, const std::vector<Thing>& hazards) {
    lanes = std::clamp(lanes, 1, kMaxLanes);
    for (int i = 1; i <= lanes; ++i) {
        const float z = lane1Z - static_cast<float>(i - 1) * laneWidth;
        const bool blocked = std::any_of(hazards.begin(), hazards.end(), [&](const Thing& h) {
            if (h.switchable) return false;  // its pattern's switch is the way through
            const engine::Vec3 lo = h.bounds.min(), hi = h.bounds.max();
            return lo.x < runnerX + kHalfLength && hi.x > runnerX - kHalfLength && lo.z < z + kHalfWidth &&
                   hi.z > z - kHalfWidth;
        });
        if (!blocked) return false;
    }
    return true;
}

void AutoPilot::Gather() {
    hazards_.clear();
    pickups_.clear();
    // The physics world's own list: looking through every component of the scene for colliders was most of
    // the frame's time.
    for (engine::Collider* collider : engine::PhysicsWorld::Get().colliders()) {
        if (!collider->inWorld() || !collider->isTrigger) continue;
        const engine::GameObject& g = collider->gameObject();
        Seen& seen = seen_[collider->colliderId() % seen_.size()];
        if (seen.kind == Kind::Unknown || seen.id != collider->colliderId()) {
            seen.id = collider->colliderId();
            seen.speedFactor = SpeedFactorOf(g);
            seen.switchable = OpenedBySwitch(g);
            seen.kind = g.CompareTag("Enemy") || g.GetComponent<KillsPlayerOnTouch>() ? Kind::Hazard
                        : g.GetComponent<PickableObject>()                            ? Kind::Pickup
                                                                                      : Kind::Other;
        }
        if (seen.kind == Kind::Hazard) {
            hazards_.push_back({collider->bounds(), 0, seen.speedFactor, seen.switchable});
        } else if (seen.kind == Kind::Pickup) {
            if (int v = ValueOf(g); v > 0) pickups_.push_back({collider->bounds(), v});
        }
    }
}

bool AutoPilot::TapContinue() {
    GUIManager* hud = GUIManager::Instance();
    return TapButton(hud ? hud->StageClearScreen.get() : nullptr, "ContinueButton");
}

bool AutoPilot::TapButton(engine::GameObject* screen, const char* name) {
    if (!screen || !screen->activeInHierarchy()) return false;
    engine::Transform* button = screen->transform().Find(name);
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    auto& rt = engine::ui::RectTransform::Of(button->gameObject());
    engine::ui::Canvas* canvas = rt.canvas();
    if (!canvas) return false;
    rt.ApplyLayoutUpwards();
    const engine::Rect r = rt.worldRect();
    auto& input = engine::ScriptedInput::Get();
    input.Tap(input.frame(), canvas->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2}), fingerId);
    busyUntil_ = input.frame() + kGestureFrames;
    return true;
}

void AutoPilot::Look() {
    auto& input = engine::ScriptedInput::Get();
    const GameManager* gm = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!gm || !level) return;
    const bool busy = input.frame() < busyUntil_;
    if (gm->Status == GameStatus::GoalReached) {
        if (!busy) TapContinue();
        return;
    }
    // Offered to go on after the last life, the bot watches the ad when one is ready; it never spends the
    // player's coins, so it lets the countdown run out otherwise.
    if (const SecondChance* chance = SecondChance::Instance(); chance && chance->offerUp()) {
        if (!chance->adShowing()) TapButton(chance->panel.get(), "ContinueAdButton");
        return;
    }
    if (gm->Status != GameStatus::GameInProgress || level->CurrentPlayableCharacters.empty()) return;
    PlayableCharacter* pc = level->CurrentPlayableCharacters.front().get();
    auto* runner = pc ? pc->gameObject().GetComponent<LaneRunner>() : nullptr;
    if (!runner) return;

    Gather();
    // Where the lanes are, from the runner standing in one (while it slides its lane is the one it goes to).
    if (!runner->_isMoving)
        lane1Z_ = runner->transform().position().z + static_cast<float>(runner->_currentLane - 1) * runner->LaneWidth;
    const bool wall = WallAt(runner->transform().position().x, lane1Z_, runner->NumberOfLanes, runner->LaneWidth, hazards_);
    if (wall && !inWall_) HazardCheck::wallsMet += 1;
    inWall_ = wall;
    if (busy || runner->_isMoving) return;

    const Move move = Decide(runner->transform().position(), runner->_currentLane, runner->NumberOfLanes,
                             runner->LaneWidth, level->Speed, hazards_, pickups_);
    if (move == Move::None) return;
    // Still rising from the last jump: a second swipe up would make it a double jump, far higher and longer
    // in the air than the jump the decision counted on, landing the runner on what comes next.
    if (const auto* body = runner->gameObject().GetComponent<engine::Rigidbody>();
        move == Move::Jump && body && body->velocity.y > 0.1f)
        return;
    const engine::SwipeDirection dir = move == Move::Left    ? engine::SwipeDirection::Left
                                       : move == Move::Right ? engine::SwipeDirection::Right
                                                             : engine::SwipeDirection::Up;
    input.Swipe(input.frame(), dir, fingerId);
    busyUntil_ = input.frame() + kGestureFrames;
    ++swipes_;
}

}  // namespace Trevik::Kelvor

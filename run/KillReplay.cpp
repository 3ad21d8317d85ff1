#include "run/KillReplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Renderer.h"
#include "player/BlobShadow.h"
#include "player/PlayableCharacter.h"
#include "route/OutOfBoundsRecycle.h"
#include "route/StageManager.h"
#include "route/StagePooler.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace Trevik::Kelvor {

std::int32_t KillReplayTally::framesRecorded = 0;
double KillReplayTally::secondsRecorded = 0;
std::int32_t KillReplayTally::played = 0;
std::int32_t KillReplayTally::playbackFrames = 0;
std::int32_t KillReplayTally::groupsDropped = 0;

namespace {
const bool registered = engine::ProcessState::Register("KillReplayTally", &KillReplayTally::Reset);

KillReplay::Pose LocalPose(const engine::Transform& t) { return {t.localPosition, t.localRotation, t.localScale}; }

void Apply(engine::Transform& t, const KillReplay::Pose& p) {
    t.localPosition = p.position;
    t.localRotation = p.rotation;
    t.localScale = p.scale;
}

// A frame time as the ring may hold it: a frame of a stalled device counts up to the engine's cap, a
// broken one not at all.
float SaneDt(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return 0;
    return std::min(dt, std::max(engine::Time::maximumDeltaTime, 1.0f / 30));
}
}  // namespace

void KillReplayTally::Reset() {
    framesRecorded = 0;
    secondsRecorded = 0;
    played = 0;
    playbackFrames = 0;
    groupsDropped = 0;
}

void KillReplay::Awake() {
    if (!ClaimInstance(this, false)) return;
    // All the room the run will need, now: recording never allocates.
    slots_.reserve(kMaxSlots);
    entries_.resize(static_cast<size_t>(kMaxFrames) * kMaxPerFrame);
    frames_.resize(kMaxFrames);
    snapshot_.resize(kMaxSlots);
    posed_.resize(kMaxSlots);
    snapActive_.resize(kMaxSlots);
    recyclerOff_.resize(kMaxSlots);
    KillReplayTally::framesRecorded = 0;
    KillReplayTally::secondsRecorded = 0;
}

void KillReplay::OnDisable() {
    // Switched off or unloaded mid-replay: the time scale and the poses must not stay the replay's.
    if (playing_) Finish(true);
}

void KillReplay::OnDestroy() {
    if (playing_) Finish(false);
    ReleaseInstance(this);
}

// ---- what is recorded ----

bool KillReplay::Tracked(const engine::GameObject* g) const {
    for (const Slot& s : slots_)
        if (s.obj.get() == g) return true;
    return false;
}

namespace {
// The soft shadow patch under an obstacle part: it never moves against its part, so the part's pose is
// enough to show it where it was.
bool IsGroundPatch(const engine::GameObject& g) {
    const auto* r = g.GetComponent<engine::Renderer>();
    return r && g.transform().childCount() == 0 && r->sharedMaterial() == BlobShadow::DiscMaterial();
}
}  // namespace

void KillReplay::AddParts(engine::Transform& t, int depth, int& budget) {
    for (engine::Transform* child : t.children()) {
        if (budget <= 0 || static_cast<int>(slots_.size()) >= kMaxSlots) return;
        if (depth == 1 && IsGroundPatch(child->gameObject())) continue;
        Slot s;
        s.obj = &child->gameObject();
        slots_.push_back(s);
        --budget;
        if (depth > 1) AddParts(*child, depth - 1, budget);
    }
}

void KillReplay::AddGroup(engine::GameObject* root, Kind kind) {
    if (!root || Tracked(root) || static_cast<int>(slots_.size()) >= kMaxSlots) return;
    const size_t first = slots_.size();
    Slot s;
    s.obj = root;
    s.kind = kind;
    s.root = true;
    slots_.push_back(s);
    // A panel's dressing and a pattern's cars, coins and rocks move with it or on their own; two levels
    // reach every part the patterns animate.
    int budget = kMaxGroupParts;
    AddParts(root->transform(), 2, budget);
    slots_[first].parts = static_cast<std::int32_t>(slots_.size() - first - 1);
}

void KillReplay::TrackPool() {
    ::StagePooler* pool = pool_.get();
    if (!pool || pool->pooledObjects.size() == poolSeen_) return;
    // The pool grows by a copy only when every copy of a pattern is out; the new one is tracked from then on.
    for (size_t i = poolSeen_; i < pool->pooledObjects.size(); ++i) AddGroup(pool->pooledObjects[i].get(), Kind::Near);
    poolSeen_ = pool->pooledObjects.size();
}

void KillReplay::Track() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || lm->CurrentPlayableCharacters.empty()) return;
    PlayableCharacter* pc = lm->CurrentPlayableCharacters.front().get();
    if (!pc) return;
    tracked_ = true;
    runner_ = &pc->gameObject();
    for (const auto& ref : lm->CurrentPlayableCharacters)
        if (PlayableCharacter* p = ref.get()) AddGroup(&p->gameObject(), Kind::Always);
    if (engine::Camera* cam = engine::Camera::main()) AddGroup(&cam->gameObject(), Kind::Always);
    if (StageManager* track = StageManager::Instance())
        for (const auto& panel : track->generatedStageList) AddGroup(panel.get(), Kind::Always);
    pool_ = engine::GameObject::FindObjectOfType<::StagePooler>(true);
    TrackPool();
}

void KillReplay::Record(float dt) {
    if (count_ == kMaxFrames) {
        total_ -= frames_[head_].dt;
        head_ = (head_ + 1) % kMaxFrames;
        --count_;
    }
    const int at = Physical(count_);
    Entry* out = &entries_[static_cast<size_t>(at) * kMaxPerFrame];
    int n = 0;
    const engine::GameObject* runner = runner_.get();
    const float runnerX = runner ? runner->transform().position().x : 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.root) continue;
        const engine::GameObject* g = s.obj.get();
        // A group that is not out is not in the frame: the replay parks it or keeps it off.
        if (!g || !g->activeInHierarchy()) continue;
        if (s.kind == Kind::Near) {
            const float dx = g->transform().position().x - runnerX;
            if (dx > kAhead || dx < -kBehind) continue;
        }
        if (n + 1 + s.parts > kMaxPerFrame) {
            ++KillReplayTally::groupsDropped;
            continue;
        }
        for (size_t k = i; k <= i + static_cast<size_t>(s.parts); ++k) {
            const engine::GameObject* part = slots_[k].obj.get();
            if (!part) continue;
            Entry& e = out[n++];
            e.slot = static_cast<std::uint16_t>(k);
            e.active = part->activeSelf();
            e.pose = LocalPose(part->transform());
        }
    }
    frames_[at] = {dt, n};
    ++count_;
    total_ += dt;
    // Keep just the window: drop the oldest frames while the rest still cover it.
    while (count_ > 1 && total_ - frames_[head_].dt >= kWindowSeconds - 1e-6) {
        total_ -= frames_[head_].dt;
        head_ = (head_ + 1) % kMaxFrames;
        --count_;
    }
    KillReplayTally::framesRecorded = count_;
    KillReplayTally::secondsRecorded = total_;
}

// ---- playback ----

double KillReplay::FrameTime(int i) const {
    if (i <= 0 || i >= count_) return 0;
    double t = 0;
    for (int k = 1; k <= i; ++k) t += frames_[Physical(k)].dt;
    return t;
}

int KillReplay::SlotOf(const engine::GameObject& obj) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].obj.get() == &obj) return static_cast<int>(i);
    return -1;
}

const KillReplay::Pose* KillReplay::RecordedPose(int i, const engine::GameObject& obj) const {
    const int slot = SlotOf(obj);
    if (slot < 0 || i < 0 || i >= count_) return nullptr;
    const int at = Physical(i);
    const Entry* in = &entries_[static_cast<size_t>(at) * kMaxPerFrame];
    for (int k = 0; k < frames_[at].count; ++k)
        if (in[k].slot == slot) return &in[k].pose;
    return nullptr;
}

bool KillReplay::RecordedActive(int i, const engine::GameObject& obj) const {
    const int slot = SlotOf(obj);
    if (slot < 0 || i < 0 || i >= count_) return false;
    const int at = Physical(i);
    const Entry* in = &entries_[static_cast<size_t>(at) * kMaxPerFrame];
    for (int k = 0; k < frames_[at].count; ++k)
        if (in[k].slot == slot) return in[k].active;
    return false;
}

bool KillReplay::Play() {
    const GameManager* gm = GameManager::Instance();
    if (playing_ || count_ == 0 || !gm || gm->Status != GameStatus::GameOver) return false;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (engine::GameObject* g = slots_[i].obj.get()) {
            snapshot_[i] = LocalPose(g->transform());
            snapActive_[i] = g->activeSelf() ? 1 : 0;
            // A pattern recycles itself by its bounds, which follow the physics and would be stale while it is
            // posed without a step: it would go back to the pool in the middle of the replay.
            recyclerOff_[i] = 0;
            if (slots_[i].root)
                if (auto* recycle = g->GetComponent<OutOfBoundsRecycle>(); recycle && recycle->enabled()) {
                    recycle->SetEnabled(false);
                    recyclerOff_[i] = 1;
                }
        }
    playing_ = true;
    startedThisFrame_ = true;
    clock_ = 0;
    held_ = 0;
    shown_ = 0;
    shownTime_ = 0;
    duration_ = FrameTime(count_ - 1);
    // Frozen scaled time: no fixed step runs, so no trigger fires between the posed objects, and nothing
    // moves, counts or blinks on its own. The end screens and this replay run on real time.
    savedTimeScale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    for (int k = 0; k < kHiddenGroups; ++k)
        if (engine::ui::CanvasGroup* group = HiddenWhilePlaying[k].get()) {
            savedAlpha_[k] = group->alpha;
            savedBlocks_[k] = group->blocksRaycasts;
            group->alpha = 0;
            group->blocksRaycasts = false;
        }
    if (engine::GameObject* overlay = Overlay.get()) overlay->SetActive(true);
    ++KillReplayTally::played;
    // Posed from this frame's LateUpdate on: a press arrives with the frame's input, before its fixed
    // steps, which still run on this frame's time and must meet the world as the hit left it.
    return true;
}

void KillReplay::Skip() {
    if (playing_) Finish(true);
}

void KillReplay::PoseFrame(int i) {
    const int at = Physical(i);
    std::fill(posed_.begin(), posed_.begin() + static_cast<std::ptrdiff_t>(slots_.size()), std::uint8_t{0});
    const Entry* in = &entries_[static_cast<size_t>(at) * kMaxPerFrame];
    for (int k = 0; k < frames_[at].count; ++k) {
        const Entry& e = in[k];
        if (e.slot >= slots_.size()) continue;
        engine::GameObject* g = slots_[e.slot].obj.get();
        if (!g) continue;
        // Only what was off at the press is switched: it has no trigger contacts that switching could end, and
        // no physics step runs to make new ones. What was on stays on and is parked where it should not show.
        const bool mayToggle = !snapActive_[e.slot];
        Pose p = e.pose;
        if (mayToggle) {
            if (g->activeSelf() != e.active) g->SetActive(e.active);
        } else if (!e.active) {
            p.position.y += kParkDepth;
        }
        Apply(g->transform(), p);
        posed_[e.slot] = 1;
    }
    for (size_t s = 0; s < slots_.size(); ++s) {
        if (posed_[s] || !slots_[s].root) continue;
        engine::GameObject* g = slots_[s].obj.get();
        if (!g) continue;
        if (!snapActive_[s]) {
            if (g->activeSelf()) g->SetActive(false);
            continue;
        }
        Pose p = snapshot_[s];
        p.position.y += kParkDepth;
        Apply(g->transform(), p);
    }
    shown_ = i;
    ++KillReplayTally::playbackFrames;
}

void KillReplay::Finish(bool restore) {
    playing_ = false;
    engine::Time::timeScale = savedTimeScale_;
    if (!restore) return;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (recyclerOff_[i])
            if (engine::GameObject* g = slots_[i].obj.get())
                if (auto* recycle = g->GetComponent<OutOfBoundsRecycle>()) recycle->SetEnabled(true);
    for (size_t i = 0; i < slots_.size(); ++i)
        if (engine::GameObject* g = slots_[i].obj.get()) Apply(g->transform(), snapshot_[i]);
    // Parts before their pattern: each goes back off while its parent is still on.
    for (size_t i = slots_.size(); i-- > 0;)
        if (engine::GameObject* g = slots_[i].obj.get())
            if (!snapActive_[i] && g->activeSelf()) g->SetActive(false);
    for (int k = 0; k < kHiddenGroups; ++k)
        if (engine::ui::CanvasGroup* group = HiddenWhilePlaying[k].get()) {
            group->alpha = savedAlpha_[k];
            group->blocksRaycasts = savedBlocks_[k];
        }
    if (engine::GameObject* overlay = Overlay.get()) overlay->SetActive(false);
}

// ---- every frame ----

void KillReplay::LateUpdate() {
    if (playing_) {
        const bool fresh = startedThisFrame_;
        startedThisFrame_ = false;
        const double duration = duration_;
        if (!fresh) {
            const float real = SaneDt(engine::Time::unscaledDeltaTime);
            if (clock_ >= duration) {
                held_ += real;
                if (held_ >= kHoldSeconds) {
                    Finish(true);
                    return;
                }
            } else {
                clock_ += real * (duration - clock_ <= kSlowSeconds ? kSlowRate : 1.0f);
            }
        }
        // By time: the last frame whose time has come.
        int i = shown_;
        while (i + 1 < count_ && shownTime_ + frames_[Physical(i + 1)].dt <= clock_ + 1e-9) {
            ++i;
            shownTime_ += frames_[Physical(i)].dt;
        }
        PoseFrame(i);
        return;
    }

    const GameManager* gm = GameManager::Instance();
    if (gm && gm->Status == GameStatus::GameInProgress) {
        if (!tracked_) Track();
        if (tracked_) {
            TrackPool();
            const float dt = SaneDt(engine::Time::deltaTime);
            // A frame of frozen time shows nothing new.
            if (dt > 0) Record(dt);
        }
    }
    if (engine::GameObject* button = WatchButton.get())
        if (button->activeSelf() != (count_ > 0)) button->SetActive(count_ > 0);
}

}  // namespace Trevik::Kelvor

/*
 * Runs the frame loop for scene objects and keeps their components, timed sequences, scenes and
 * templates. Step moves the clock, then goes through posted actions, input hooks, Starts, fixed
 * steps, Updates, sequences, tweens, LateUpdates and rendering, and after that frees destroyed
 * objects and loads a requested scene. Callbacks may create, switch off or destroy objects on the
 * way, so walks go by index or through weak references, a removed component leaves an empty slot
 * until the frame's end, and new requests collect in fresh queues. Sequences are coroutines that
 * leave their wait with the running entry, which a later pass tests.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The engine made last. Each one remembers its predecessor and puts it back when destroyed, so
// nested engines must go in reverse order of creation.
Engine* gCurrent = nullptr;
// The entry whose coroutine is executing right now, null outside Resume. SetWait finds its target
// through it.
SequenceEntry* gRunning = nullptr;

// A static inside a function is made on first use, so a registration from another static
// initialiser finds the map ready. std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, std::function<void()>, std::less<>>& SceneBuilders() {
    static std::map<std::string, std::function<void()>, std::less<>> m;
    return m;
}
std::map<std::string, std::function<GameObject*()>, std::less<>>& TemplateBuilders() {
    static std::map<std::string, std::function<GameObject*()>, std::less<>> m;
    return m;
}
// The builder tables belong to the process and outlive an Engine; this callback is what empties
// them.
const bool registered = ProcessState::Register("Engine", [] {
    SceneBuilders().clear();
    TemplateBuilders().clear();
});

// Every component of a subtree, parents before children, as weak references (callbacks may destroy).
void CollectComponents(GameObject* g, std::vector<Ref<Component>>& out) {
    for (auto& c : g->components()) out.emplace_back(c.get());
    for (Transform* t : g->transform().children()) CollectComponents(&t->gameObject(), out);
}
// The lists an activation walk collects into, one per nesting depth (an OnEnable may activate more), kept
// so that switching objects on and off, which pools do all the time, allocates nothing once warm.
class WalkList {
public:
    // The first walk takes list 0; if one of its OnEnable calls activates another object, that
    // walk takes list 1, and so on. Lists are given back in reverse order, which scoped objects
    // guarantee.
    WalkList() {
        if (depth_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<Ref<Component>>>());
        list_ = lists_[depth_++].get();
    }
    ~WalkList() {
        // clear() keeps the capacity, which is what spares the next walk its allocation.
        list_->clear();
        --depth_;
    }
    WalkList(const WalkList&) = delete;
    WalkList& operator=(const WalkList&) = delete;
    std::vector<Ref<Component>>& get() { return *list_; }

private:
    // Held by pointer, so that a deeper walk growing this outer vector doesn't move the list an
    // outer walk is still reading.
    static inline std::vector<std::unique_ptr<std::vector<Ref<Component>>>> lists_;
    static inline size_t depth_ = 0;
    std::vector<Ref<Component>>* list_;
};
// Parents come before children, so walking the result backwards frees children first. The pointers
// are raw: gather them anew after callbacks have run.
void CollectObjects(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* t : g->transform().children()) CollectObjects(&t->gameObject(), out);
}
}  // namespace

namespace detail {
SequenceEntry* CurrentEntry() { return gRunning; }
// Called as a coroutine suspends. `h` is the coroutine to continue, which may be one nested inside
// the entry's root. With asserts compiled out, a call outside the scheduler records nothing.
void SetWait(WaitState&& w, portable::coroutine_handle<> h) {
    assert(gRunning && "a sequence awaited outside the sequence scheduler: start it with StartSequence");
    if (!gRunning) return;
    gRunning->wait = std::move(w);
    gRunning->resumePoint = h;
}
}  // namespace detail

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
    Time::Reset();
    persistent_ = std::make_unique<Scene>("Persistent");
    active_ = std::make_unique<Scene>("");
    // Room for more sequences than a stage ever runs at once, made now: the first burst of them in play (a
    // coin's rise, a popup, a lane change) then takes entries from here instead of the heap.
    sequences_.reserve(kSequenceRoom);
    spareSequences_.reserve(kSequenceRoom);
    for (size_t i = 0; i < kSpareSequences; ++i) spareSequences_.push_back(std::make_unique<SequenceEntry>());
}

Engine::~Engine() {
    // Objects first (their destroy callbacks may still use services), then the services, newest first.
    sequences_.clear();
    if (active_) active_->Clear();
    if (persistent_) persistent_->Clear();
    // Again, because destroy callbacks of the objects just cleared may have started new sequences.
    sequences_.clear();
    active_.reset();
    persistent_.reset();
    hooks_.clear();
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    // Put back last, so that Current() still finds this engine while objects and services are
    // being torn down.
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine::Engine exists: create one before using scene objects");
    return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

// May be called from other threads: the queue is touched under the lock only. An empty function is
// dropped, since calling it would throw.
void Engine::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

void Engine::RunPosted() {
    {
        // The lock covers the swap alone. The actions run without it, so an action may itself call
        // Post without locking the mutex twice.
        std::lock_guard lock(postedMutex_);
        if (posted_.empty()) return;
        std::swap(posted_, running_);
    }
    // Actions posted from here on land in posted_ and wait for the next frame.
    for (auto& action : running_) {
        // Caught per action, so one that fails doesn't keep the others from running.
        try {
            action();
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("posted action failed: ") + ex.what());
        } catch (...) {
            Debug::LogError("posted action failed");
        }
    }
    // Must be empty before the next swap, or finished actions would return to the queue and run
    // again.
    running_.clear();
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::RemoveHook(int id) {
    // The slot is emptied, not erased, so the indexes of a RunHooks pass in progress stay right.
    // Step erases empty slots later in the frame.
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn) hooks_[i].fn();
}

// ---- scenes and templates ----

void Engine::RegisterScene(std::string name, std::function<void()> builder) {
    SceneBuilders()[std::move(name)] = std::move(builder);
}
bool Engine::HasScene(std::string_view name) { return SceneBuilders().find(name) != SceneBuilders().end(); }

// Only notes the name; the load happens at the end of the current or next Step. Of several calls
// before that the last one wins, and an unknown name is reported only then.
void Engine::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (inStep_) {
        Debug::LogError("LoadSceneNow(\"" + std::string(name) +
                        "\") refused inside a frame: it would free the scene the frame is updating; use LoadScene, "
                        "which loads at the end of the frame");
        return false;
    }
    return DoLoadScene(std::string(name));
}

bool Engine::DoLoadScene(const std::string& name) {
    // Looked up before anything is cleared, so an unknown name leaves the current scene as it was.
    // The persistent scene is not touched by a load.
    auto it = SceneBuilders().find(name);
    if (it == SceneBuilders().end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: it is not registered");
        return false;
    }
    active_->Clear();
    active_ = std::make_unique<Scene>(name);
    auto builder = it->second;  // the builder may register more scenes
    {
        BuildScope build;
        builder();
    }
    // The old scene is gone and the new one built: what the old one held goes back to the system.
    ReturnFreeMemory();
    return true;
}

const std::string& Engine::activeSceneName() const { return active_->name(); }
Scene& Engine::activeScene() { return *active_; }
Scene& Engine::persistentScene() { return *persistent_; }
std::vector<Scene*> Engine::loadedScenes() { return {active_.get(), persistent_.get()}; }

void Engine::RegisterTemplate(std::string name, std::function<GameObject*()> builder) {
    TemplateBuilders()[std::move(name)] = std::move(builder);
}
bool Engine::HasTemplate(std::string_view name) {
    return TemplateBuilders().find(name) != TemplateBuilders().end();
}

GameObject* Engine::Instantiate(std::string_view name) {
    auto it = TemplateBuilders().find(name);
    if (it == TemplateBuilders().end()) {
        Debug::LogError("template '" + std::string(name) + "' does not exist");
        return nullptr;
    }
    BuildScope build;
    // The builder has returned by the time `build` leaves scope, so the scope's end sees a
    // finished object.
    return it->second();
}

void Engine::BeginBuild() { ++buildDepth_; }

// Builds nest. At depth 2 the first EndBuild goes to 1 and wakes nothing; the second reaches 0 and
// wakes all that was queued, so no Awake sees a half-built tree.
void Engine::EndBuild() {
    if (--buildDepth_ == 0) FlushAwakes();
}

void Engine::FlushAwakes() {
    while (!pendingAwake_.empty()) {
        // Taken out first, because an Awake may queue more while the batch is walked; the loop
        // then picks those up. Components destroyed or inactive by their turn are passed over.
        auto batch = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& r : batch)
            if (Component* c = r.get(); c && !c->destroyed_ && c->gameObject().activeInHierarchy()) WakeComponent(c);
    }
}

// ---- component lifecycle ----

void Engine::RegisterComponent(Component* c) {
    c->registryIndex_ = components_.size();
    components_.push_back(c);
}

// Leaves a null in the slot, since frame loops may be walking the list by index. The slot must
// still hold `c`, so a component that was never registered (index SIZE_MAX) or is already out
// changes nothing in the list.
void Engine::UnregisterComponent(Component* c) {
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        componentsDirty_ = true;
    }
    StopSequencesOf(c);
}

// Closes the gaps and keeps the order, which is the order of updates: A, null, B becomes A, B, and
// B's index goes from 2 to 1. Must not run during a walk over the list, as entries would be
// skipped.
void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->registryIndex_ = w;
        components_[w++] = components_[r];
    }
    components_.resize(w);
    componentsDirty_ = false;
}

void Engine::QueueAwake(Component* c) { pendingAwake_.emplace_back(c); }

void Engine::WakeComponent(Component* c) {
    // Awake may destroy its own component; the weak reference tells whether `c` can still be
    // touched.
    Ref<Component> ref(c);
    if (!c->awoken_) {
        // Set before the call, so a wake triggered from inside Awake doesn't run it twice. A
        // disabled component gets its Awake too, but not OnEnable.
        c->awoken_ = true;
        c->Awake();
        if (!ref || c->destroyed_) return;
    }
    // The object's state is asked again, because Awake may have switched it off.
    if (c->enabled_ && !c->enableCalled_ && c->gameObject().activeInHierarchy()) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

void Engine::ActivateTree(GameObject* g) {
    Engine& eng = Current();
    WalkList walk;
    std::vector<Ref<Component>>& comps = walk.get();
    CollectComponents(g, comps);
    for (auto& r : comps) {
        Component* c = r.get();
        // The walk also collects children that are switched off themselves, and an earlier
        // callback may have destroyed or deactivated later ones; both are left out here.
        if (!c || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
        if (eng.building())
            eng.QueueAwake(c);
        else
            WakeComponent(c);
    }
}

void Engine::DeactivateTree(GameObject* g) {
    Engine& eng = Current();
    WalkList walk;
    std::vector<Ref<Component>>& comps = walk.get();
    CollectComponents(g, comps);
    for (auto& r : comps) {
        Component* c = r.get();
        // Expects the object to be marked inactive already. A component whose object an earlier
        // OnDisable switched on again is skipped and keeps running.
        if (!c || c->gameObject().activeInHierarchy()) continue;
        // Before the test below, so sequences of disabled components stop as well.
        eng.StopSequencesOf(c);
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
}

void Engine::QueueDestroy(GameObject* g) {
    // Only the object itself is marked: its subtree is whatever hangs below it when the queue is flushed,
    // so a child taken out before then (a pattern handed back to its pool) stays whole.
    if (g->destroyQueued_) return;
    g->destroyQueued_ = true;
    pendingDestroyObjects_.emplace_back(g);
}

void Engine::QueueDestroy(Component* c) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
    pendingDestroyComponents_.emplace_back(c);
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    Ref<Component> ref(c);
    // Marked before the callbacks, so destroying the component again from inside them returns at
    // once. OnDestroy is called only if Awake ran.
    c->destroyed_ = true;
    c->destroyQueued_ = true;
    StopSequencesOf(c);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (ref && c->awoken_) c->OnDestroy();
    if (!ref) return;
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    // `c` must not be used after this.
    if (it != list.end()) list.erase(it);
}

// Works in passes over the whole subtree: mark and stop sequences, every OnDisable, every
// OnDestroy, then unlink and free. An OnDestroy can thus still reach other components of the
// subtree, which are freed only at the end.
void Engine::DestroyObjectNow(GameObject* g) {
    Ref<GameObject> ref(g);
    std::vector<GameObject*> all;
    CollectObjects(g, all);
    for (GameObject* o : all) o->destroyQueued_ = true;
    std::vector<Ref<Component>> comps;
    CollectComponents(g, comps);
    for (auto& r : comps)
        if (Component* c = r.get()) {
            c->destroyQueued_ = true;
            StopSequencesOf(c);
        }
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->destroyed_) {
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    if (!ref) return;  // a callback destroyed it already

    // Unlink from the parent or the scene's roots, then free the subtree, children first.
    Transform& t = g->transform();
    if (Transform* p = t.parent()) {
        auto& l = p->children_;
        l.erase(std::remove(l.begin(), l.end(), &t), l.end());
        t.parent_ = nullptr;
    } else if (Scene* s = g->scene()) {
        s->RemoveRoot(g);
    }
    // Gathered again: the callbacks may have freed or moved children, so the first list can hold
    // dead pointers.
    all.clear();
    CollectObjects(g, all);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        // The children were freed in earlier rounds, so these pointers are dead and must be gone
        // before the parent's own destruction.
        o->transform_.children_.clear();
        if (Scene* s = o->scene()) {
            auto owned = s->Release(o);
            owned.reset();
        }
    }
}

void Engine::FlushDestroys() {
    // Destroy callbacks may destroy more: loop until nothing is queued.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        // Moved out so that callbacks queue into an empty list, handled in the next round.
        // Components go before objects; one that was freed in the meantime reads as null.
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyObjectNow(g);
    }
}

// ---- sequences ----

SequenceHandle Engine::StartSequence(Component* owner, Sequence seq) {
    if (!seq.valid()) return {};
    if (owner && !owner->gameObject().activeInHierarchy()) {
        Debug::LogWarning("sequence not started: object '" + owner->gameObject().name + "' is inactive");
        return {};
    }
    std::unique_ptr<SequenceEntry> e;
    if (spareSequences_.empty()) {
        e = std::make_unique<SequenceEntry>();
    } else {
        e = std::move(spareSequences_.back());
        spareSequences_.pop_back();
    }
    e->id = nextSequenceId_++;
    e->owner = owner;
    e->resumePoint = seq.handle();
    e->root = std::move(seq);
    SequenceEntry* raw = e.get();
    // Listed before its first step, so that step can already be stopped by owner. The entry lives
    // on the heap, so `raw` holds even if the step starts more sequences and the list grows.
    sequences_.push_back(std::move(e));
    Resume(*raw);
    // The sequence may have ended in its first step; stopping by this handle then does nothing.
    return {raw->id};
}

void Engine::Resume(SequenceEntry& e) {
    // A sequence may start another one, which resumes inside this call; the outer entry has to be
    // current again afterwards.
    SequenceEntry* saved = gRunning;
    gRunning = &e;
    e.wait = {};
    // Copied, because SetWait overwrites resumePoint while the coroutine runs.
    auto h = e.resumePoint;
    h.resume();
    gRunning = saved;
    // The root decides, not the coroutine just resumed: a nested one may finish while the root
    // goes on.
    if (e.root.done()) {
        e.finished = true;
        if (auto& err = e.root.handle().promise().error) {
            // Rethrown only to read its message; a failing sequence ends with a log line and
            // doesn't break the frame.
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("sequence failed: ") + ex.what());
            } catch (...) {
                Debug::LogError("sequence failed");
            }
        }
    }
}

// Only marks the entry. A sequence that stops itself still runs on to its next wait, and a later
// ResumeSequences clears the entry away.
void Engine::StopSequence(SequenceHandle h) {
    if (!h) return;
    for (auto& e : sequences_)
        if (e->id == h.id) e->finished = true;
}

void Engine::StopSequencesOf(const Component* owner) {
    for (auto& e : sequences_)
        if (!e->finished && e->owner.get() == owner) e->finished = true;
}

size_t Engine::runningSequenceCount() const {
    size_t n = 0;
    for (auto& e : sequences_)
        if (!e->finished) ++n;
    return n;
}

void Engine::ResumeSequences(bool fixedStep) {
    // Fixed at the start: sequences started during this pass have already run their first step and
    // wait for the next pass.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (e.finished) continue;
        if (!e.owner) {
            e.finished = true;
            continue;
        }
        bool go = false;
        // Only FixedStep waits move in a fixed-step pass and only the others in the frame pass, so
        // several fixed steps in one frame don't advance frame waits more than once.
        switch (e.wait.kind) {
            case WaitKind::FixedStep: go = fixedStep && fixedSteps_ > e.wait.afterFixedStep; break;
            case WaitKind::NextFrame: go = !fixedStep && Time::frameCount > e.wait.afterFrame; break;
            // The small tolerance absorbs rounding: ten additions of 0.1 in double come to just
            // under 1, and a wait until 1 should not cost another frame.
            case WaitKind::Seconds: go = !fixedStep && Time::time >= e.wait.until - 1e-6; break;
            case WaitKind::Realtime: go = !fixedStep && Time::realtimeSinceStartup >= e.wait.until - 1e-6; break;
            // The predicate is tested last, so it isn't called before a new frame has begun.
            case WaitKind::Until: go = !fixedStep && Time::frameCount > e.wait.afterFrame && e.wait.predicate(); break;
            case WaitKind::None: go = !fixedStep; break;
        }
        if (go) Resume(e);
    }
    if (gRunning) return;  // never free a frame that is running
    // Moves the survivors forward in order: with A running, B finished and C running, B's entry
    // goes to the spares and C takes its place.
    auto kept = sequences_.begin();
    for (auto& e : sequences_) {
        if (!e->finished) {
            if (&*kept != &e) *kept = std::move(e);
            ++kept;
            continue;
        }
        // Emptied now, as erasing did: the coroutine's frame and whatever its wait holds go at once.
        *e = SequenceEntry{};
        spareSequences_.push_back(std::move(e));
    }
    sequences_.erase(kept, sequences_.end());
}

// ---- the frame ----

void Engine::RunStarts() {
    // A component created by a Start lies beyond `n` and gets its own Start in the next call.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enableCalled_ && !c->started_ && !c->destroyed_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and a frame of 0.05 this runs twice and carries 0.01 into the next
    // frame. The tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7 && steps < 10) {
        ++steps;
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::inFixedStep = true;
        // Code in a fixed step reads deltaTime as the step's length; the frame's value is put back
        // after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = components_[i]; c && c->enableCalled_ && c->started_ && !c->destroyed_)
                c->FixedUpdate();
        RunHooks(FramePhase::AfterFixedStep);
        // Counted before the resume, because a waiting sequence goes on only when the count
        // exceeds the one it noted.
        ++fixedSteps_;
        ResumeSequences(true);
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }
    if (steps == 10) fixedAccumulator_ = 0;  // far behind: drop the rest rather than spiral
}

void Engine::Step(double realSeconds) {
    if (inStep_) throw std::logic_error("Engine::Step called from inside a frame");
    inStep_ = true;
    // After a long hitch game time moves by the cap only, while realtimeSinceStartup takes the
    // full length. With a cap of 0.1, a 2-second hitch adds 0.1 to unscaledTime and 2 to real
    // time.
    double capped = std::min(realSeconds, static_cast<double>(Time::maximumDeltaTime));
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(capped);
    Time::deltaTime = static_cast<float>(capped * Time::timeScale);
    Time::time += capped * Time::timeScale;
    Time::unscaledTime += capped;
    Time::realtimeSinceStartup += realSeconds;

    RunPosted();
    RunHooks(FramePhase::Input);
    RunStarts();
    RunFixedSteps();
    // A second time, so components that woke during the fixed steps get their Start before their
    // first Update.
    RunStarts();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->enableCalled_ && c->started_ && !c->destroyed_) c->Update();
    ResumeSequences(false);
    RunHooks(FramePhase::Tweens);
    n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->enableCalled_ && c->started_ && !c->destroyed_) c->LateUpdate();
    RunHooks(FramePhase::Render);

    // Objects destroyed during the frame exist until here, so the Render hooks still ran with them
    // in place.
    FlushDestroys();
    if (hasPendingScene_) {
        // Cleared before the load, so a LoadScene called by the new scene's builder stays pending
        // for the next frame.
        hasPendingScene_ = false;
        DoLoadScene(pendingScene_);
        FlushDestroys();
    }
    // The walks by index are over for this frame, so entries may move now.
    CompactComponents();
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](auto& h) { return !h.fn; }), hooks_.end());
    // Still counts as inside the frame: LoadSceneNow is refused in these hooks, and a nested Step
    // throws.
    RunHooks(FramePhase::EndOfFrame);
    inStep_ = false;
}

void Engine::Run(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

}  // namespace engine

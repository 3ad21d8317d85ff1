#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// The points of the frame where services (input, physics, tweens, rendering) plug in.
enum class FramePhase {
    Input,           // 1. poll the platform, build this frame's input
    AfterFixedStep,  // 2. after each FixedUpdate pass: rigid bodies, trigger callbacks
    Tweens,          // 5. value animations
    Render,          // 7. draw (desktop) or nothing (headless)
    EndOfFrame,      // 8. after destruction and scene loads
};

struct SequenceEntry {
    uint64_t id = 0;
    Ref<Component> owner;
    Sequence root;
    portable::coroutine_handle<> resumePoint;
    WaitState wait;
    bool finished = false;
};

// The world: scenes, objects, the frame loop, sequences and the services. One is current at a time;
// tests make a fresh one per case.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of `realSeconds` of real time (headless uses exactly 1/30 s).
    void Step(double realSeconds);
    // Runs `frames` frames of 1/30 s.
    void Run(int frames, double frameSeconds = 1.0 / 30.0);

    // Services: one instance per type per world, made on first use, destroyed with the world (after
    // every scene object).
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) {
            auto holder = std::make_shared<T>();
            T& ref = *holder;
            services_.emplace(key, holder);
            serviceOrder_.push_back(holder);
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Hands an action to the main thread: callable from any thread (ad, consent, remote-settings and
    // network services report from their own). Actions run in the order posted, on the thread that steps
    // the world, at the start of the next frame before input; one posted by an action runs a frame later.
    // The caller keeps the world alive while it may post (stop the service first, then drop the world).
    void Post(std::function<void()> action);

    // Frame hooks. The returned id removes the hook.
    int AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(int id);

    // Scenes.
    static void RegisterScene(std::string name, std::function<void()> builder);
    static bool HasScene(std::string_view name);
    // Loads at the end of this frame: the active scene's objects are destroyed, then the builder runs.
    void LoadScene(std::string_view name);
    // Loads now (start-up, tests). Refused, with an error in the log, from inside a frame, where it would
    // free the objects the frame is still walking: LoadScene is the call there. True when the scene loaded.
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const;
    Scene& activeScene();
    Scene& persistentScene();
    std::vector<Scene*> loadedScenes();

    // Object templates: named builders that create an object tree (in the active scene) and return its root.
    static void RegisterTemplate(std::string name, std::function<GameObject*()> builder);
    static bool HasTemplate(std::string_view name);
    GameObject* Instantiate(std::string_view name);

    // While a build runs, new components wake only when the outermost build ends.
    void BeginBuild();
    void EndBuild();

    // Every live component, in creation order; destroyed ones leave null slots until the frame ends.
    const std::vector<Component*>& components() const { return components_; }

    // Sequences.
    SequenceHandle StartSequence(Component* owner, Sequence seq);
    void StopSequence(SequenceHandle h);
    void StopSequencesOf(const Component* owner);
    size_t runningSequenceCount() const;

    // For the object machinery.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueAwake(Component* c);
    void QueueDestroy(GameObject* g);
    void QueueDestroy(Component* c);
    void DestroyObjectNow(GameObject* g);
    void DestroyComponentNow(Component* c);
    bool building() const { return buildDepth_ > 0; }
    uint64_t fixedStepCount() const { return fixedSteps_; }

    // The whole lifecycle of waking a component (Awake then OnEnable), and of object activation.
    static void WakeComponent(Component* c);
    static void ActivateTree(GameObject* g);
    static void DeactivateTree(GameObject* g);

private:
    void RunPosted();
    void RunHooks(FramePhase phase);
    void RunFixedSteps();
    void RunStarts();
    void ResumeSequences(bool fixedStep);
    void Resume(SequenceEntry& e);
    void FlushDestroys();
    void FlushAwakes();
    void CompactComponents();
    bool DoLoadScene(const std::string& name);

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::deque<Hook> hooks_;  // a deque: adding a hook from inside one never moves the running one
    int nextHookId_ = 1;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;   // guarded by postedMutex_
    std::vector<std::function<void()>> running_;  // main thread only; swapped with posted_ to keep capacity

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;

    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    int buildDepth_ = 0;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    // Finished entries, cleared, for the next sequences to start: starting one in play costs no heap.
    std::vector<std::unique_ptr<SequenceEntry>> spareSequences_;
    static constexpr size_t kSequenceRoom = 256;
    static constexpr size_t kSpareSequences = 64;
    uint64_t nextSequenceId_ = 1;
    double fixedAccumulator_ = 0;
    uint64_t fixedSteps_ = 0;
    bool inStep_ = false;
    Engine* previous_ = nullptr;
};

// RAII form of BeginBuild/EndBuild.
class BuildScope {
public:
    BuildScope() { Engine::Current().BeginBuild(); }
    ~BuildScope() { Engine::Current().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine

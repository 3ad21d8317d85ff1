/*
 * Pins down when the engine calls component methods and when objects, scenes, events and time
 * change state. Most cases attach a Probe, which writes each callback to the shared gLog, then
 * step the engine and compare the log with the expected order. Fixture resets process state and
 * empties the log first; the plain TEST cases create their own Engine and clear the log themselves
 * where they read it. Steps are 1/30 s, so frame counts translate directly into seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"

using namespace engine;

namespace {

// Global so that probes created inside scene and template factories can reach it. It outlives each
// test, so whoever compares the whole log must clear it first.
std::vector<std::string> gLog;

// Records callbacks as "id.Callback", so one log can hold several objects in call order.
// FixedUpdate is not overridden, which keeps physics steps out of the expected logs.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

struct Fixture : ::testing::Test {
    Engine eng;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        gLog.clear();
    }
};

using Lifecycle = Fixture;

TEST_F(Lifecycle, AwakeEnableStartUpdateInOrder) {
    auto* g = GameObject::Create("a");
    g->AddComponent<Probe>("a");
    eng.Step(1.0 / 30);
    // Awake and OnEnable come from AddComponent on an active object; Start and Update come from
    // the step, both within the same frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, BuildDefersWakeUntilFieldsAreSet) {
    std::string seenInAwake;
    struct Reader : Component {
        int value = 0;
        int* seen;
        explicit Reader(int* s) : seen(s) {}
        void Awake() override { *seen = value; }
    };
    int seen = -1;
    {
        // While the scope is open Awake is held back, so fields can be set after AddComponent.
        // Without it Awake would run inside AddComponent and report 0; here `seen` stays -1 until
        // the scope closes and then becomes 42.
        BuildScope build;
        auto* r = GameObject::Create("r")->AddComponent<Reader>(&seen);
        r->value = 42;
        EXPECT_EQ(seen, -1);
    }
    EXPECT_EQ(seen, 42);
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    auto* g = GameObject::Create("g");
    g->SetActive(false);
    g->AddComponent<Probe>("g");
    eng.Step(1.0 / 30);
    // Neither AddComponent nor a whole frame wakes a component on an inactive object.
    EXPECT_TRUE(gLog.empty());
    g->SetActive(true);
    g->SetActive(false);
    g->SetActive(true);
    // Awake belongs to the first activation alone; the second one brings only OnEnable. Start is
    // missing because no frame runs after the activation.
    EXPECT_EQ(gLog, (std::vector<std::string>{"g.Awake", "g.OnEnable", "g.OnDisable", "g.OnEnable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", &p->transform());
    c->AddComponent<Probe>("c");
    p->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // activeSelf is the child's own flag and is untouched by the parent; activeInHierarchy also
    // takes the ancestors into account.
    EXPECT_TRUE(c->activeSelf());
    p->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    auto* g = GameObject::Create("g");
    g->AddComponent<Probe>("g");
    // The Ref watches the object without keeping it alive, which lets the test ask about it after
    // it has been freed.
    Ref<GameObject> ref(g);
    GameObject::Destroy(g);
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(GameObject::Find("g"), nullptr);  // already hidden from lookups
    eng.Step(1.0 / 30);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(gLog.back(), "g.OnDestroy");
    // The object is still enabled when the frame ends, so it is disabled first and destroyed last.
    EXPECT_EQ(gLog[gLog.size() - 2], "g.OnDisable");
}

// A pool takes a pattern back from a track panel that was destroyed this frame: what hangs below a
// destroyed object when the frame ends goes with it, nothing else.
TEST_F(Lifecycle, DestroyedSubtreeIsTheOneAtTheEndOfTheFrame) {
    auto* panel = GameObject::Create("Panel");
    auto* pattern = GameObject::Create("Pattern", &panel->transform());
    auto* coin = GameObject::Create("Coin", &pattern->transform());
    coin->AddComponent<Probe>("coin");
    // Stays is never moved, so it must go with the panel. Stray is later hung below it to show
    // that arriving under a doomed parent is enough.
    auto* stays = GameObject::Create("Stays", &panel->transform());
    auto* pool = GameObject::Create("Pool");
    auto* stray = GameObject::Create("Stray");
    Ref<GameObject> panelRef(panel), patternRef(pattern), coinRef(coin), staysRef(stays), strayRef(stray);
    eng.Step(1.0 / 30);

    GameObject::Destroy(panel);
    EXPECT_TRUE(panel->destroyed());
    EXPECT_TRUE(coin->destroyed());  // going with its ancestor
    EXPECT_EQ(GameObject::Find("Coin"), nullptr);

    pattern->transform().SetParent(&pool->transform(), false);
    stray->transform().SetParent(&stays->transform(), false);
    // destroyed() follows the present ancestors and is no mark set once by Destroy: moving Pattern
    // out from under the panel clears it for the whole subtree, Coin included.
    EXPECT_FALSE(pattern->destroyed());
    EXPECT_FALSE(coin->destroyed());
    EXPECT_EQ(GameObject::Find("Pool/Pattern/Coin"), coin);
    EXPECT_TRUE(stray->destroyed());  // now below the destroyed panel

    gLog.clear();
    eng.Step(1.0 / 30);
    EXPECT_FALSE(panelRef.alive());
    EXPECT_FALSE(staysRef.alive());
    EXPECT_FALSE(strayRef.alive());
    ASSERT_TRUE(patternRef.alive() && coinRef.alive());
    EXPECT_FALSE(coin->destroyed());
    // The single Update shows that the rescued coin went through the move as a live object, with
    // no OnDisable, OnEnable or OnDestroy on the way.
    EXPECT_EQ(gLog, std::vector<std::string>{"coin.Update"});
    EXPECT_EQ(GameObject::Find("Coin"), coin);
}

TEST_F(Lifecycle, DestroyImmediateAndRefTurnsNull) {
    auto* g = GameObject::Create("g");
    auto* child = GameObject::Create("child", &g->transform());
    Ref<Probe> probe(child->AddComponent<Probe>("c"));
    // Takes the children along and needs no step: the Ref to the child's component is dead and the
    // scene is empty as soon as the call returns.
    GameObject::DestroyImmediate(g);
    EXPECT_FALSE(probe.alive());
    EXPECT_EQ(eng.activeScene().objects().size(), 0u);
}

TEST_F(Lifecycle, ComponentDestroyingItselfDuringUpdateIsSafe) {
    struct SelfDestruct : Component {
        // The component removes its own object while its Update is still running, and the update
        // loop is still walking the scene.
        void Update() override { GameObject::DestroyImmediate(&gameObject()); }
    };
    // Three of them, so the loop has to carry on correctly past objects that vanish under it;
    // skipping one would leave it in the scene.
    for (int i = 0; i < 3; ++i) GameObject::Create("x")->AddComponent<SelfDestruct>();
    eng.Step(1.0 / 30);
    EXPECT_EQ(eng.activeScene().objects().size(), 0u);
    // A second frame over the emptied scene would trip over any stale entry the first one left
    // behind.
    eng.Step(1.0 / 30);
}

TEST_F(Lifecycle, FindByNamePathAndTag) {
    auto* canvas = GameObject::Create("Canvas");
    auto* zone = GameObject::Create("SwipeZone", &canvas->transform());
    zone->tag = "Sensor";
    EXPECT_EQ(GameObject::Find("Canvas/SwipeZone"), zone);
    // A bare name matches at any depth, while a name with slashes is followed as a path from
    // parent to child.
    EXPECT_EQ(GameObject::Find("SwipeZone"), zone);
    EXPECT_EQ(GameObject::FindWithTag("Sensor"), zone);
    EXPECT_EQ(canvas->transform().Find("SwipeZone"), &zone->transform());
    zone->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/SwipeZone"), nullptr);            // lookups see active objects only
    EXPECT_EQ(canvas->transform().Find("SwipeZone"), &zone->transform());  // child lookup sees all
}

TEST_F(Lifecycle, WorldTransformFollowsParent) {
    auto* p = GameObject::Create("p");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {2, 2, 2};
    auto* c = GameObject::Create("c", &p->transform());
    c->transform().localPosition = {1, 0, 0};
    // The parent's scale applies to the child's offset before its position is added: 10 + 2 * 1 =
    // 12.
    EXPECT_NEAR(c->transform().position().x, 12, 1e-5);
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 12, 1e-5);
    // Detaching with `true` keeps the world pose, so the parent's scale of 2 has to move into the
    // child's own localScale.
    EXPECT_NEAR(c->transform().localScale.x, 2, 1e-5);
}

TEST(Scenes, LoadAtEndOfFrameKeepsPersistentObjects) {
    Engine eng;
    gLog.clear();
    Engine::RegisterScene("TestA", [] { GameObject::Create("inA")->AddComponent<Probe>("a"); });
    Engine::RegisterScene("TestB", [] { GameObject::Create("inB"); });
    eng.LoadSceneNow("TestA");
    // Created while TestA is active, so it would go with that scene were it not marked on the next
    // line.
    auto* keeper = GameObject::Create("keeper");
    GameObject::KeepAcrossSceneLoads(keeper);
    eng.LoadScene("TestB");
    // LoadScene only files a request. The old scene stays active until the step ends, and its
    // objects still take part in that frame.
    EXPECT_EQ(eng.activeSceneName(), "TestA");
    eng.Step(1.0 / 30);
    EXPECT_EQ(eng.activeSceneName(), "TestB");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(gLog.back(), "a.OnDestroy");
}

// Loading at once from inside the frame would free the objects the update loop is walking.
TEST_F(Lifecycle, LoadSceneNowInsideAFrameIsRefusedAndNamesTheFix) {
    std::vector<std::string> errors;
    Debug::SetSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    Engine::RegisterScene("NowA", [] { GameObject::Create("inA"); });
    Engine::RegisterScene("NowB", [] { GameObject::Create("inB"); });
    ASSERT_TRUE(eng.LoadSceneNow("NowA"));
    struct Loader : Component {
        bool result = true;
        // Counts updates so the load is tried on the first one only.
        int updates = 0;
        void Update() override {
            if (++updates == 1) result = Engine::Current().LoadSceneNow("NowB");
        }
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    GameObject::Create("after")->AddComponent<Probe>("after");
    eng.Step(1.0 / 30);
    // The loader can still be read here because the refused load freed nothing.
    EXPECT_FALSE(loader->result);
    EXPECT_EQ(eng.activeSceneName(), "NowA");
    EXPECT_NE(GameObject::Find("inA"), nullptr);
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "after.Update"), gLog.end());  // the frame went on
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("use LoadScene"), std::string::npos) << errors[0];
    EXPECT_TRUE(eng.LoadSceneNow("NowB"));  // outside a frame it loads
    EXPECT_EQ(eng.activeSceneName(), "NowB");
    Debug::ResetSink();
}

TEST(Templates, InstantiateBuildsAndWakesAfterBuild) {
    Engine eng;
    gLog.clear();
    Engine::RegisterTemplate("TestThing", [] {
        auto* g = GameObject::Create("Thing");
        g->AddComponent<Probe>("t");
        GameObject::Create("Part", &g->transform());
        // Logged at the very end of the factory. Its place before "t.Awake" shows that waking
        // waits until the whole hierarchy is built, as inside a BuildScope.
        gLog.push_back("built");
        return g;
    });
    auto* parent = GameObject::Create("parent");
    auto* g = GameObject::Instantiate("TestThing", &parent->transform());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform().parent(), &parent->transform());
    EXPECT_EQ(gLog, (std::vector<std::string>{"built", "t.Awake", "t.OnEnable"}));
    // An unknown template name gives null, so callers have to check the result.
    EXPECT_EQ(GameObject::Instantiate("NoSuchTemplate"), nullptr);
}

struct Ping {
    int n;
};
struct PingListener : Component, EventListener<Ping> {
    int sum = 0;
    // Subscribing in OnEnable and leaving in OnDisable ties delivery to the active state. It also
    // covers destruction, which disables first, so the bus keeps no pointer to a freed listener.
    void OnEnable() override { EventBus<Ping>::Subscribe(this); }
    void OnDisable() override { EventBus<Ping>::Unsubscribe(this); }
    void OnEvent(const Ping& p) override { sum += p.n; }
};

TEST(EventBusTest, ListenersFollowEnabledState) {
    Engine eng;
    auto* l = GameObject::Create("l")->AddComponent<PingListener>();
    EventBus<Ping>::Raise({2});
    l->gameObject().SetActive(false);
    EventBus<Ping>::Raise({5});
    l->gameObject().SetActive(true);
    EventBus<Ping>::Raise({1});
    // 2 + 1: the 5 was raised while the object was inactive and is not delivered later.
    EXPECT_EQ(l->sum, 3);
    GameObject::DestroyImmediate(&l->gameObject());
    EXPECT_EQ(EventBus<Ping>::listenerCount(), 0u);
}

TEST(RandomTest, RangeRules) {
    // A fixed seed makes the 2000 draws the same on every run, so the check that 0 turns up cannot
    // fail by chance.
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the maximum is excluded
        sawMin |= v == 0;
        float f = Random::Range(1.0f, 1.0f);
        ASSERT_EQ(f, 1.0f);  // both ends included
    }
    EXPECT_TRUE(sawMin);
    // Equal integer bounds leave nothing to choose from once the maximum is excluded; the minimum
    // comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000);
    Random::InitState(7);
    // Seeding again with 7 restarts the same series, so the first draw repeats.
    EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(TimeTest, ScaleAndFixedSteps) {
    Engine eng;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    eng.Run(30);
    // 30 frames of 1/30 s hold 1 / 0.02 = 50 fixed steps, so some frames run one step and others
    // two.
    EXPECT_EQ(c->fixed, 50);  // one second of 0.02 s steps
    EXPECT_NEAR(Time::time, 1.0, 1e-9);
    Time::timeScale = 0;
    eng.Run(30);
    // At scale 0 no scaled time passes, so fixed steps and Time::time stand still. Real time and
    // the frame counter go on: 1 + 1 s and 30 + 30 frames.
    EXPECT_EQ(c->fixed, 50);
    EXPECT_NEAR(Time::time, 1.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.0, 1e-9);
    EXPECT_EQ(Time::frameCount, 60);
}

}  // namespace

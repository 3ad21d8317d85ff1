/*
 * Checks when trigger callbacks are told, to whom and in which order, and which pairs of colliders
 * count as overlapping. Objects made by Box carry a Recorder that appends each callback to the
 * fixture's log; a test changes the scene, runs a fixed step and compares the lines that Take
 * hands over. Hooks on the Recorder let a test disable or destroy objects while callbacks are
 * being dispatched. The shape tests and the sweep test need no callbacks and ask PhysicsWorld for
 * its overlapping pairs instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Writes every trigger callback of its object as "<object> <event> <other object>".
class Recorder : public Component {
public:
    // The log is borrowed, not owned, and has to outlive the component. Several recorders write to
    // the same one, which is what makes the order of callbacks across objects visible.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    // Optional hooks, skipped while empty. They run after the line is logged, because a hook may
    // destroy the other object and its name could not be read afterwards.
    std::function<void(Collider&)> onEnter, onExit;

    void OnTriggerEnter(Collider& other) override {
        log_->push_back(name() + " enter " + other.name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { log_->push_back(name() + " stay " + other.name()); }
    void OnTriggerExit(Collider& other) override {
        log_->push_back(name() + " exit " + other.name());
        if (onExit) onExit(other);
    }

private:
    std::vector<std::string>* log_;
};

class TriggerTest : public ::testing::Test {
protected:
    // One frame of exactly one fixed step.
    void FixedStep() { eng.Step(0.02); }

    // Makes a default box with no Rigidbody, so overlaps are reported between plain colliders too.
    // A pair of such boxes normally logs two lines for an event, one from each side.
    GameObject* Box(const std::string& name, Vec3 at, bool trigger, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform().localPosition = at;
        g->AddComponent<BoxCollider>()->isTrigger = trigger;
        g->AddComponent<Recorder>(&log);
        return g;
    }
    std::vector<std::string> Take() {
        auto out = std::move(log);
        // A moved-from vector is left in an unspecified state, so it is cleared to make sure the
        // next lines start from an empty log.
        log.clear();
        return out;
    }

    // Members are destroyed in reverse order of declaration. Keep log above eng, so that it still
    // exists while the engine takes down recorders that point to it.
    std::vector<std::string> log;  // outlives the world
    Engine eng;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, EnterOnceThenStayEveryStepThenExitOnceToBothSides) {
    GameObject* gate = Box("Gate", {0, 0, 0}, true);
    GameObject* runner = Box("Runner", {5, 0, 0}, false);
    FixedStep();
    EXPECT_EQ(Take(), Lines{});

    // The boxes are 1 wide, so centres 0.5 apart overlap and centres 5 apart do not.
    runner->transform().localPosition = {0.5f, 0, 0};
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"Gate enter Runner", "Runner enter Gate"}));
    FixedStep();
    FixedStep();
    // Two steps give two stays for each side. The step that reported the enter reported no stay
    // with it.
    EXPECT_EQ(Take(), (Lines{"Gate stay Runner", "Runner stay Gate", "Gate stay Runner", "Runner stay Gate"}));

    runner->transform().localPosition = {5, 0, 0};
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"Gate exit Runner", "Runner exit Gate"}));
    FixedStep();
    EXPECT_EQ(Take(), Lines{});
    (void)gate;
}

TEST_F(TriggerTest, LeavingOneTriggerAndEnteringAnotherInOneStepReportsTheExitFirst) {
    Box("Left", {0, 0, 0}, true);
    Box("Right", {10, 0, 0}, true);
    GameObject* runner = Box("Runner", {0, 0, 0}, false);
    FixedStep();
    // Drops the enter lines for the left trigger, so that the next comparison sees only the jump.
    Take();
    runner->transform().localPosition = {10, 0, 0};
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"Left exit Runner", "Runner exit Left", "Right enter Runner", "Runner enter Right"}));
}

// How an overlap can end other than by moving apart, and whether the ended side's own components still
// hear the exit (an object that went inactive or is being destroyed hears nothing).
struct EndCase {
    const char* name;
    std::function<void(GameObject* runner)> end;
    // True if the exit must be logged before end returns, false if it may wait for the steps that
    // follow.
    bool atOnce;
    bool runnerHears;
};

// TriggerTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndingAnOverlapReportsOneExit) {
    const EndCase& c = GetParam();
    GameObject* holder = GameObject::Create("Holder");
    Box("Gate", {0, 0, 0}, true);
    // The runner hangs under a holder for the sake of the case that deactivates its parent.
    GameObject* runner = Box("Runner", {0, 0, 0}, false, &holder->transform());
    FixedStep();
    Take();

    c.end(runner);
    Lines expected{"Gate exit Runner"};
    if (c.runnerHears) expected.push_back("Runner exit Gate");
    if (c.atOnce) {
        EXPECT_EQ(Take(), expected) << "the exit is told when the overlap ends, not a step later";
    }
    FixedStep();
    FixedStep();
    // The deferred case is compared after both steps, so a stay logged for a runner that is
    // waiting to be destroyed would fail here as well as a second exit.
    if (!c.atOnce) {
        EXPECT_EQ(Take(), expected);
    }
    EXPECT_EQ(Take(), Lines{}) << "one exit only, and no new enter";
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

// Disabling or destroying only the collider leaves the runner's object active, so its recorder
// still hears the exit; the cases that hit the whole object silence it. The last lambda turns each
// name into the test's suffix, so names must be unique and limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndTest,
    ::testing::Values(
        EndCase{"Deactivate", [](GameObject* r) { r->SetActive(false); }, true, false},
        EndCase{"DeactivateParent", [](GameObject* r) { r->transform().parent()->gameObject().SetActive(false); },
                true, false},
        EndCase{"DisableCollider", [](GameObject* r) { r->GetComponent<Collider>()->SetEnabled(false); }, true, true},
        EndCase{"DestroyColliderNow", [](GameObject* r) { GameObject::DestroyImmediate(r->GetComponent<Collider>()); },
                true, true},
        EndCase{"DestroyNow", [](GameObject* r) { GameObject::DestroyImmediate(r); }, true, false},
        EndCase{"DestroyAtEndOfFrame", [](GameObject* r) { GameObject::Destroy(r); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, UnloadingTheSceneEndsOverlapsSilently) {
    Engine::RegisterScene("TriggerTest.Stage", [this] {
        Box("Gate", {0, 0, 0}, true);
        Box("Runner", {0, 0, 0}, false);
    });
    Engine::RegisterScene("TriggerTest.Empty", [] {});
    eng.LoadSceneNow("TriggerTest.Stage");
    FixedStep();
    EXPECT_EQ(Take().size(), 2u);
    // Loading the empty scene takes down the gate and the runner together. Neither side hears an
    // exit, yet the world must have dropped the pair.
    eng.LoadSceneNow("TriggerTest.Empty");
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

TEST_F(TriggerTest, ReactivatedObjectEntersAgainOnTheNextStep) {
    Box("Gate", {0, 0, 0}, true);
    GameObject* runner = Box("Runner", {0, 0, 0}, false);
    FixedStep();
    runner->SetActive(false);
    Take();
    runner->SetActive(true);
    // Activation alone reports nothing; the overlap is found by the next step, as a new enter
    // rather than a stay.
    EXPECT_EQ(Take(), Lines{});
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"Gate enter Runner", "Runner enter Gate"}));
}

// An obstacle that vanishes when the runner's body touches it must not then pay the near-miss bonus for
// the runner's sensor, which overlapped it too: the deactivated obstacle hears no exits.
TEST_F(TriggerTest, ObjectThatDeactivatesItselfInItsEnterHearsNoExits) {
    GameObject* obstacle = Box("Obstacle", {0, 0, 0}, true);
    GameObject* runner = Box("Runner", {5, 0, 0}, false);
    runner->AddComponent<Rigidbody>()->isKinematic = true;  // body and sensor are one body
    // Scaled to 3, the sensor reaches 1.5 from the runner's centre. With the runner at 0.5 it
    // spans -1 to 2 and the body 0 to 1, and both overlap the obstacle's -0.5 to 0.5.
    Box("Sensor", {0, 0, 0}, true, &runner->transform())->transform().localScale = {3, 3, 3};
    int bonus = 0;
    auto* rec = obstacle->GetComponent<Recorder>();
    rec->onEnter = [&](Collider& other) {
        // This runs in the middle of dispatch, so the obstacle's callbacks still due in the same
        // step must be dropped.
        if (other.name() == "Runner") obstacle->SetActive(false);
    };
    rec->onExit = [&](Collider& other) {
        if (other.name() == "Sensor") ++bonus;
    };
    runner->transform().localPosition = {0.5f, 0, 0};  // sensor and body arrive in the same step
    FixedStep();
    FixedStep();
    EXPECT_FALSE(obstacle->activeSelf());
    EXPECT_EQ(bonus, 0);
    // Either the sensor's pair was told before the body's, and the sensor then heard its exit, or the
    // obstacle was gone before the sensor heard anything: an exit never comes without its enter.
    Lines lines = Take();
    int sensorEnters = 0, sensorExits = 0;
    for (auto& l : lines) {
        // The comparison adds 0 or 1. Counting keeps the test independent of which of the two
        // pairs is dispatched first.
        sensorEnters += l == "Sensor enter Obstacle";
        sensorExits += l == "Sensor exit Obstacle";
    }
    EXPECT_EQ(sensorEnters, sensorExits);
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

TEST_F(TriggerTest, SensorLeavingWithoutBodyContactIsTold) {
    GameObject* obstacle = Box("Obstacle", {0, 0, 0}, true);
    GameObject* runner = Box("Runner", {0, 0, 10}, false);
    // The sensor's centre is at z = 10 - 8 = 2 and it is 4 deep, so it spans 0 to 4 and meets the
    // obstacle, while the runner at 9.5 to 10.5 does not. Two triggers therefore form a pair with
    // each other.
    Box("Sensor", {0, 0, -8}, true, &runner->transform())->transform().localScale = {1, 1, 4};
    int bonus = 0;
    obstacle->GetComponent<Recorder>()->onExit = [&](Collider& other) {
        if (other.name() == "Sensor") ++bonus;
    };
    FixedStep();
    // The sensor follows its parent to z = 22 and spans 20 to 24, clear of the obstacle.
    runner->transform().localPosition = {0, 0, 30};
    FixedStep();
    EXPECT_EQ(bonus, 1);
}

TEST_F(TriggerTest, CallbackDestroyingTheOtherObjectMidDispatchIsSafe) {
    GameObject* gate = Box("Gate", {0, 0, 0}, true);
    Box("A", {0, 0, 0}, false);
    Box("B", {0.2f, 0, 0}, false);
    // Destroying the other object takes its recorder with it, so it logs nothing itself, and the
    // gate hears the exit before the next pair's enter. Dispatch has to go on to B after A has
    // disappeared.
    gate->GetComponent<Recorder>()->onEnter = [](Collider& other) {
        GameObject::DestroyImmediate(&other.gameObject());
    };
    FixedStep();
    FixedStep();
    Lines lines = Take();
    EXPECT_EQ(lines, (Lines{"Gate enter A", "Gate exit A", "Gate enter B", "Gate exit B"}));
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), 0u);
}

TEST_F(TriggerTest, CallbackDeactivatingItsOwnObjectStopsTheRestOfItsCallbacks) {
    GameObject* gate = Box("Gate", {0, 0, 0}, true);
    gate->AddComponent<Recorder>(&log);  // a second listener on the same object
    Box("Runner", {0, 0, 0}, false);
    // The hook sits on the first recorder. Once it has deactivated the gate, the second recorder,
    // the runner's side and the exit all stay silent, which leaves a single line.
    gate->GetComponent<Recorder>()->onEnter = [&](Collider&) { gate->SetActive(false); };
    FixedStep();
    EXPECT_EQ(Take(), Lines{"Gate enter Runner"});
}

TEST_F(TriggerTest, TriggersOfOneObjectOrOneBodyAndOf2DAnd3DNeverMeet) {
    GameObject* runner = Box("Runner", {0, 0, 0}, false);
    runner->AddComponent<Rigidbody>()->isKinematic = true;
    Box("Sensor", {3, 0, 0}, true, &runner->transform())->transform().localScale = {7, 1, 1};  // same body
    runner->AddComponent<SphereCollider>()->isTrigger = true;                                 // same object
    GameObject* flat = GameObject::Create("Flat");
    flat->AddComponent<BoxCollider2D>(Vec2{9, 9})->isTrigger = true;  // the flat world
    flat->AddComponent<Recorder>(&log);
    // The sensor is 7 wide around x = 3 and spans -0.5 to 6.5, so it covers the runner and meets
    // the wall, which starts at 5.7. The flat box reaches 4.5 and covers the runner as well, yet
    // must pair with nothing here.
    Box("Wall", {6.2f, 0, 0}, false);  // a solid: meets the sensor only
    FixedStep();
    Lines lines = Take();
    EXPECT_EQ(lines, (Lines{"Sensor enter Wall", "Wall enter Sensor"})) << testing::PrintToString(lines);
}

TEST_F(TriggerTest, TwoDimensionalTriggersIgnoreDepth) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<BoxCollider2D>(Vec2{1, 1})->isTrigger = true;
    a->AddComponent<Recorder>(&log);
    GameObject* b = GameObject::Create("B");
    // The squares overlap by half a unit on x and y; the 40 units of depth between them must not
    // count.
    b->transform().localPosition = {0.5f, 0.5f, 40};
    b->AddComponent<BoxCollider2D>(Vec2{1, 1});
    b->AddComponent<Recorder>(&log);
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"A enter B", "B enter A"}));
}

// Overlap of shapes, told through a trigger pair.
struct ShapeCase {
    const char* name;
    // The makers add the collider and may scale or rotate the object, but leave its position to
    // the test: the first object stays at the origin and the second goes to bAt.
    std::function<void(GameObject*)> makeA;
    std::function<void(GameObject*)> makeB;
    Vec3 bAt;
    bool overlap;
};

class ShapeOverlapTest : public TriggerTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeOverlapTest, Overlap) {
    const ShapeCase& c = GetParam();
    GameObject* a = GameObject::Create("A");
    c.makeA(a);
    // One trigger is enough for the pair to be tracked. The collider comes from makeA, so the flag
    // can only be set after it has run.
    a->GetComponent<Collider>()->isTrigger = true;
    GameObject* b = GameObject::Create("B");
    b->transform().localPosition = c.bAt;
    c.makeB(b);
    FixedStep();
    EXPECT_EQ(PhysicsWorld::Get().IsOverlapping(*a->GetComponent<Collider>(), *b->GetComponent<Collider>()),
              c.overlap);
}

void UnitBox(GameObject* g) { g->AddComponent<BoxCollider>(); }
void UnitSphere(GameObject* g) { g->AddComponent<SphereCollider>(0.5f); }

// Exact contact counts as overlap. Spheres use true distance: offsets of 0.7 and 0.72 are about
// 1.004 apart, more than the radii's sum of 1. A sphere beside a box is measured to the nearest
// point: the corner at (0.4, 0.4) is about 0.57 away, beyond the radius of 0.5, although the
// bounds overlap.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOverlapTest,
    ::testing::Values(
        ShapeCase{"BoxesTouching", UnitBox, UnitBox, {1, 0, 0}, true},
        ShapeCase{"BoxesApart", UnitBox, UnitBox, {1.01f, 0, 0}, false},
        ShapeCase{"BoxesApartInZOnly", UnitBox, UnitBox, {0, 0, 1.5f}, false},
        ShapeCase{"ScaledBoxReaches",
                  [](GameObject* g) {
                      // The scaled half width of 2 plus the other box's 0.5 reaches 2.5, past the
                      // 2.4 between the centres.
                      g->transform().localScale = {4, 1, 1};
                      g->AddComponent<BoxCollider>();
                  },
                  UnitBox, {2.4f, 0, 0}, true},
        ShapeCase{"OffsetCentreMisses",
                  [](GameObject* g) { g->AddComponent<BoxCollider>(Vec3{1, 1, 1}, Vec3{-3, 0, 0}); }, UnitBox,
                  {1.5f, 0, 0}, false},
        ShapeCase{"RotatedBoxGrowsItsBounds",
                  [](GameObject* g) {
                      // Boxes are tested by their axis-aligned bounds. Turned by 45 degrees, the
                      // half width grows from 0.5 to about 0.707, and 0.707 + 0.5 = 1.207 exceeds
                      // 1.15.
                      g->transform().localRotation = Quat::Euler(0, 0, 45);
                      g->AddComponent<BoxCollider>();
                  },
                  UnitBox, {1.15f, 0, 0}, true},
        ShapeCase{"SpheresTouching", UnitSphere, UnitSphere, {0.99f, 0, 0}, true},
        ShapeCase{"SpheresApart", UnitSphere, UnitSphere, {0.7f, 0.72f, 0}, false},
        ShapeCase{"SphereBesideBoxCorner", UnitSphere, UnitBox, {0.9f, 0.9f, 0}, false},
        ShapeCase{"SphereOnBoxFace", UnitSphere, UnitBox, {0.95f, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The sweep on x must find exactly the pairs a test of every pair finds.
TEST_F(TriggerTest, SweepFindsTheSamePairsAsTestingEveryPair) {
    // A fixed seed gives the same layout on every run, so a failing pair of indices can be
    // reproduced.
    Rng rng(7);
    auto range = [&](float lo, float hi) { return lo + static_cast<float>(rng.NextDouble()) * (hi - lo); };
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        // Appended rather than "C" + ...: GCC 12 at -O3 sees a false overlap in the latter (-Wrestrict).
        std::string name = "C";
        name += std::to_string(i);
        GameObject* g = GameObject::Create(name);
        // The objects spread over 120 units on x but only 6 on y and z, so x is the axis that
        // separates most of them. Values in a braced list are evaluated left to right, which keeps
        // the order of the random draws fixed.
        g->transform().localPosition = {range(-60.0f, 60.0f), range(-3.0f, 3.0f), range(-3.0f, 3.0f)};
        Collider* c;
        if (i % 3 == 0)
            c = g->AddComponent<SphereCollider>(range(0.2f, 1.5f));
        else
            c = g->AddComponent<BoxCollider>(Vec3{range(0.2f, 4.0f), range(0.2f, 2.0f), range(0.2f, 2.0f)});
        // Every third object is a sphere and every second a trigger, so both shapes occur as
        // triggers and as solids.
        c->isTrigger = i % 2 == 0;
        all.push_back(c);
    }
    FixedStep();
    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Two solids never form a trigger pair, so they are left out of the expected count.
            if (!all[i]->isTrigger && !all[j]->isTrigger) continue;
            ColliderWorldShape a = all[i]->worldShape(), b = all[j]->worldShape();
            // Repeats the overlap rules by brute force, with touching included in each branch. A
            // sphere against a box compares the squared distance from its centre to the box with
            // the squared radius.
            bool hit;
            if (a.shape == ColliderShape::Sphere && b.shape == ColliderShape::Sphere)
                hit = Distance(a.center, b.center) <= a.radius + b.radius;
            else if (a.shape == ColliderShape::Sphere)
                hit = b.bounds.SqrDistance(a.center) <= a.radius * a.radius;
            else if (b.shape == ColliderShape::Sphere)
                hit = a.bounds.SqrDistance(b.center) <= b.radius * b.radius;
            else
                hit = a.bounds.Intersects(b.bounds);
            expected += hit;
            EXPECT_EQ(PhysicsWorld::Get().IsOverlapping(*all[i], *all[j]), hit) << i << " " << j;
        }
    // Guards against a layout so sparse that the comparison would prove nothing.
    EXPECT_GT(expected, 20u);
    // The loop checks each pair that involves a trigger; the equal total shows that the world
    // holds no others, such as two solids or a pair stored twice.
    EXPECT_EQ(PhysicsWorld::Get().overlapCount(), expected);
}

}  // namespace

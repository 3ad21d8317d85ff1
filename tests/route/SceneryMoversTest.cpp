/*
 * Tests the parts that move, recycle or restore the scenery, each on a few bare objects instead of
 * the full scene. The fixture puts a run controller and a game state on one object and starts a
 * run at a fixed speed, which the movers read. Each test then builds its object, steps a known
 * amount of time and compares the position or state with a worked-out value. Components whose
 * fields matter at wake-up are added inside a BuildScope, which must close before the first frame.
 */
#include <cmath>

#include "RouteFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "route/MovingObject.h"
#include "route/OutOfBoundsRecycle.h"
#include "route/Parallax.h"
#include "route/ParallaxMulti.h"
#include "route/PoolableObject.h"
#include "route/ReactivateOnSpawn.h"
#include "route/ResetOnSpawn.h"
#include "route/StageManager.h"
#include "route/WaterSpeed.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace sdtest {
namespace {

using engine::GameObject;
using engine::Vec3;
using namespace Trevik::Kelvor;

// A run in progress at a given speed: the run controller and the game-state service.
class SceneryMoversTest : public RouteTest {
protected:
    LevelManager* lm = nullptr;
    GameManager* state = nullptr;

    void SetUp() override {
        RouteTest::SetUp();
        // The base fixture turns logging on to catch errors; these tests do not read them.
        engine::Debug::enabled = false;
        GameObject* run = GameObject::Create("LevelManager");
        {
            engine::BuildScope build;
            lm = run->AddComponent<LevelManager>();
            state = run->AddComponent<GameManager>();
            // Start speed and cap are equal, so the run cannot speed up and the distances below
            // stay exact.
            lm->InitialSpeed = 20;
            lm->MaximumSpeed = 20;
            // Centre and size, not corners: the box runs from -50 to 50 on each axis.
            lm->RecycleBounds = engine::Bounds({0, 0, 0}, {100, 100, 100});
        }
        Frames(1);  // scene start: the run starts at once
        ASSERT_EQ(state->Status, GameStatus::GameInProgress);
    }
    template <class T>
    T* Make(const char* name, Vec3 at = {}) {
        GameObject* g = GameObject::Create(name);
        g->transform().localPosition = at;
        engine::BuildScope build;  // fields are set before it wakes
        return g->AddComponent<T>();
    }
};

TEST_F(SceneryMoversTest, AMovingObjectMovesInProportionToTheRunSpeed) {
    MovingObject* m = nullptr;
    {
        engine::BuildScope build;
        m = GameObject::Create("Mover")->AddComponent<MovingObject>();
        m->Speed = 10;
    }
    eng.Run(1, 0.02);
    // The object's speed is scaled by a tenth of the run's: 10 x 20 / 10 = 20 units a second, so
    // 0.02 s gives 0.4, to the left.
    EXPECT_NEAR(m->Movement().x, -0.4f, 1e-5f);
    EXPECT_NEAR(m->transform().position().x, -0.4f, 1e-5f);
    EXPECT_EQ(m->Movement().y, 0);
    // Nothing moves while the run is paused.
    state->Pause();
    eng.Run(5, 0.02);
    EXPECT_NEAR(m->transform().position().x, -0.4f, 1e-5f);
}

TEST_F(SceneryMoversTest, AccelerationAddsSpeedWhileMovingAndReuseStartsAgain) {
    MovingObject* m = nullptr;
    {
        engine::BuildScope build;
        m = GameObject::Create("Mover")->AddComponent<MovingObject>();
        m->Speed = 10;
        m->Acceleration = 5;
    }
    Frames(30);
    // Thirty frames make one second, which adds the acceleration of 5 once to the starting 10.
    EXPECT_NEAR(m->Speed, 15, 0.01f);
    // Switching off and on is what reuse from the pool looks like. The gained speed must go, or
    // each reuse would start faster than the last.
    m->gameObject().SetActive(false);
    m->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(m->Speed, 10);
    // With the flag off, SetDirection() is ignored and the object keeps its leftward default.
    m->DirectionCanBeChangedBySpawner = false;
    m->SetDirection({0, 0, 1});
    EXPECT_EQ(m->Direction, (Vec3{-1, 0, 0}));
}

TEST_F(SceneryMoversTest, TheTrackEngineFeedsTheTrackAndTheGaugeThirtyUnitsASecond) {
    // The cap is raised together with the speed, so the run holds 30 during the measurement.
    lm->Speed = lm->MaximumSpeed = 30;
    GameObject* base = GameObject::Create("Base");
    base->AddComponent<engine::BoxCollider>(Vec3{30, 1, 1})->SetEnabled(false);
    engine::Engine::RegisterTemplate("Plain", [] { return GameObject::Create("Plain"); });
    GameObject* recycle = GameObject::Create("Recycle");
    // Far out of reach: the panels move 30 units in the measured second, so none is recycled and
    // panel 0 can be followed throughout.
    recycle->transform().localPosition = {-1000, 0, 0};
    {
        engine::BuildScope build;
        auto* track = base->AddComponent<StageManager>();
        track->baseStage = base;
        track->baseStageTemplate = "Plain";
        track->RecyclePositionObj = recycle;
        auto* multi = base->AddComponent<ParallaxMulti>();
        // With the same tenth scale as the movers, 10 x 30 / 10 gives 30 units a second.
        multi->ParallaxSpeed = 10;
        multi->ParallaxDirection = PossibleDirections::Left;
    }
    Frames(1);  // started: the track has its panels
    auto* track = base->GetComponent<StageManager>();
    ASSERT_EQ(track->generatedStageList.size(), 3u);
    // Cleared after the starting frame, so that the gauge and the position are measured over the
    // same thirty frames.
    lm->DistanceTraveledGauge = 0;
    const float before = track->generatedStageList[0]->transform().position().x;
    Frames(30);
    EXPECT_NEAR(track->generatedStageList[0]->transform().position().x - before, -30, 0.01f);
    EXPECT_NEAR(lm->DistanceTraveledGauge, 30, 0.01f);
    EXPECT_FLOAT_EQ(base->transform().position().x, 0);  // the template stays
}

TEST_F(SceneryMoversTest, AParallaxAndItsCloneWrapBackByOneLength) {
    // The strip names its own template as its clone's. The clone must therefore lose its Parallax,
    // as checked below, or each clone would make another.
    engine::Engine::RegisterTemplate("Strip", [] {
        GameObject* g = GameObject::Create("Strip");
        // The collider is disabled and serves as a measure: its 10 units become the strip's width.
        g->AddComponent<engine::BoxCollider>(Vec3{10, 1, 1})->SetEnabled(false);
        auto* p = g->AddComponent<Parallax>();
        p->ParallaxSpeed = 10;
        p->CloneTemplate = "Strip";
        return g;
    });
    lm->Speed = lm->MaximumSpeed = 3;
    GameObject* strip = GameObject::Instantiate("Strip");
    Frames(1);
    auto* p = strip->GetComponent<Parallax>();
    ASSERT_TRUE(p->_clone);
    EXPECT_EQ(p->_clone->GetComponent<Parallax>(), nullptr);
    EXPECT_FLOAT_EQ(p->_width, 10);
    EXPECT_NEAR(p->_clone->transform().position().x - strip->transform().position().x, 10, 1e-4f);
    // 3 units a second: past its start by more than 10 after a little over 3 seconds, then back by 10.
    float lowest = 0;
    // Five seconds at 3 units a second is 15 units, enough for one wrap and not for a second. The
    // clone is checked in each frame, because a gap would show at the moment of the wrap.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        lowest = std::min(lowest, strip->transform().position().x);
        EXPECT_NEAR(p->_clone->transform().position().x - strip->transform().position().x, 10, 1e-3f);
    }
    // A frame moves the strip 0.1, so it can overshoot -10 by about that much before it wraps. The
    // upper bound proves that it did not wrap early.
    EXPECT_GE(lowest, -10.2f);
    EXPECT_LT(lowest, -9.8f);
}

TEST_F(SceneryMoversTest, ALongFrameWrapsAParallaxAsOftenAsItTakes) {
    engine::Engine::RegisterTemplate("Strip", [] {
        GameObject* g = GameObject::Create("Strip");
        g->AddComponent<engine::BoxCollider>(Vec3{10, 1, 1})->SetEnabled(false);
        auto* p = g->AddComponent<Parallax>();
        p->ParallaxSpeed = 10;
        p->CloneTemplate = "Strip";
        return g;
    });
    GameObject* strip = GameObject::Instantiate("Strip");
    Frames(1);
    auto* p = strip->GetComponent<Parallax>();
    // 25 units in one frame: two lengths and a half past the start.
    lm->Speed = lm->MaximumSpeed = 75;
    // One step back by 10 would leave the strip near -15, with a hole behind the clone; it has to
    // wrap twice in this frame.
    eng.Run(1, 1.0 / 3.0);
    EXPECT_GT(strip->transform().position().x, -10.001f);
    EXPECT_LE(strip->transform().position().x, 0.001f);
    EXPECT_NEAR(p->_clone->transform().position().x - strip->transform().position().x, 10, 1e-3f);
}

TEST_F(SceneryMoversTest, WaterFlowsFromItsSlowestAtTheStartSpeedToItsFastestAtTheCap) {
    lm->InitialSpeed = 10;
    lm->MaximumSpeed = 50;
    GameObject* g = GameObject::Create("Water");
    g->AddComponent<engine::MeshFilter>(engine::MeshBuilder::Plane());
    auto* r = g->AddComponent<engine::MeshRenderer>(engine::Material::Create("Custom/Water"));
    WaterSpeed* w = nullptr;
    {
        engine::BuildScope build;
        w = g->AddComponent<WaterSpeed>();
        w->MinimumWaterSpeed = 1;
        w->MaximumWaterSpeed = 3;
    }
    Frames(1);
    // The flow is a straight line through the two ends: at 30, halfway from 10 to 50, it is 1 +
    // 0.5 x 2 = 2. It is not held at the cap, so 70 gives 1 + 1.5 x 2 = 4.
    const std::pair<float, float> cases[] = {{10, 1}, {50, 3}, {30, 2}, {70, 4}};
    for (auto [speed, flow] : cases) {
        lm->Speed = speed;
        // Called directly, so that no frame runs in which the run controller could change the
        // speed just set.
        w->Update();
        EXPECT_FLOAT_EQ(r->sharedMaterial()->GetFloat("_FlowSpeedY"), flow) << speed;
    }
}

TEST_F(SceneryMoversTest, WaterOfARunWithoutASpeedRangeKeepsItsSlowestFlow) {
    // A cap equal to the start speed used to divide by zero and hand the shader not-a-number.
    lm->InitialSpeed = lm->MaximumSpeed = 20;
    GameObject* g = GameObject::Create("Water");
    g->AddComponent<engine::MeshFilter>(engine::MeshBuilder::Plane());
    auto* r = g->AddComponent<engine::MeshRenderer>(engine::Material::Create("Custom/Water"));
    {
        engine::BuildScope build;
        auto* w = g->AddComponent<WaterSpeed>();
        w->MinimumWaterSpeed = 1;
        w->MaximumWaterSpeed = 3;
    }
    Frames(2);
    EXPECT_FLOAT_EQ(r->sharedMaterial()->GetFloat("_FlowSpeedY"), 1);
}

TEST_F(SceneryMoversTest, APatternOutsideTheRecycleBoxGoesBackToThePool) {
    GameObject* g = GameObject::Create("Pattern");
    g->AddComponent<engine::BoxCollider>(Vec3{4, 1, 1})->SetEnabled(false);
    {
        engine::BuildScope build;
        g->AddComponent<Trevik::Tools::PoolableObject>();
        g->AddComponent<OutOfBoundsRecycle>()->DestroyDistanceBehindBounds = 5;
    }
    // The box reaches x = -50; grown by 5 it reaches -55; the pattern reaches 2 beyond its centre.
    g->transform().localPosition = {-56, 0, 0};
    Frames(1);
    EXPECT_TRUE(g->activeSelf());
    // The pattern's inner edge is now at -55.5, outside the grown box. At -56 the edge was at -54,
    // so it still counted as inside although its centre had left.
    g->transform().localPosition = {-57.5f, 0, 0};
    Frames(1);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(SceneryMoversTest, ALimitedLifeEndsWithTheObjectInactive) {
    GameObject* g = GameObject::Create("Pattern");
    {
        engine::BuildScope build;
        g->AddComponent<Trevik::Tools::PoolableObject>()->LifeTime = 1;
    }
    // 29 frames are just under the one second of life, and the two after them carry it past the
    // end without resting on rounding.
    Frames(29);
    EXPECT_TRUE(g->activeSelf());
    Frames(2);
    EXPECT_FALSE(g->activeSelf());
    g->SetActive(true);  // reused: the life starts again
    // If the old time had been kept, 20 more frames would find the life long over.
    Frames(20);
    EXPECT_TRUE(g->activeSelf());
}

TEST_F(SceneryMoversTest, SpawnResetsBringBackChildrenAndLightTheSwitchAgain) {
    GameObject* coin = GameObject::Create("Coin");
    auto* again = coin->AddComponent<ReactivateOnSpawn>();
    coin->SetActive(false);
    again->Reactivate();
    EXPECT_TRUE(coin->activeSelf());
    // With the flag cleared, Reactivate() must leave the object as it is.
    again->ShouldReactivate = false;
    coin->SetActive(false);
    again->Reactivate();
    EXPECT_FALSE(coin->activeSelf());

    GameObject* sw = GameObject::Create("Switch");
    auto* reset = sw->AddComponent<ResetOnSpawn>();
    GameObject* button = GameObject::Create("Button On", &sw->transform());
    button->AddComponent<engine::MeshFilter>(engine::MeshBuilder::Box());
    auto* lamp = button->AddComponent<engine::MeshRenderer>(engine::Material::Create("Standard"));
    lamp->SetEnabled(false);
    // The reset is called on an inactive object, so it has to reach the child's renderer without
    // relying on the parent being active.
    sw->SetActive(false);
    reset->Reactivate();
    EXPECT_TRUE(lamp->enabled());
    EXPECT_FALSE(sw->activeSelf());  // its own active state is left alone
}

}  // namespace
}  // namespace sdtest

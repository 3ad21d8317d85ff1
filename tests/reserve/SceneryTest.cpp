/*
 * Tests scenery pieces that move with, or are placed in, a running level: a scrolling texture, an
 * object that settles on the ground above it, and a generator that lays stage chips ahead of a
 * runner. RunningSceneryTest starts a run with a known speed for the first two, while the
 * generator needs no run and uses the plain route fixture. Fields are set before the frame or the
 * re-enabling that makes a component act on them.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "reserve/ParallaxOffset.h"
#include "reserve/RepositionOnStart2D.h"
#include "reserve/StageGenerator.h"
#include "route/RouteFixture.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"

namespace sdtest {
namespace {

using engine::GameObject;
using engine::Vec3;
using namespace Trevik::Kelvor;

// A run in progress at a given speed: the run controller and the game-state service.
class RunningSceneryTest : public RouteTest {
protected:
    LevelManager* lm = nullptr;
    GameManager* state = nullptr;

    void SetUp() override {
        RouteTest::SetUp();
        engine::Debug::enabled = false;
        GameObject* run = GameObject::Create("LevelManager");
        {
            engine::BuildScope build;
            lm = run->AddComponent<LevelManager>();
            state = run->AddComponent<GameManager>();
            // Start and top speed are equal, so the speed cannot grow while a case runs and the
            // distances stay predictable.
            lm->InitialSpeed = 20;
            lm->MaximumSpeed = 20;
            lm->RecycleBounds = engine::Bounds({0, 0, 0}, {100, 100, 100});
        }
        Frames(1);  // scene start: the run starts at once
        // Stops a case early if the run did not start, since its later numbers assume a moving
        // level.
        ASSERT_EQ(state->Status, GameStatus::GameInProgress);
    }
    template <class T>
    T* Make(const char* name, Vec3 at = {}) {
        // Created and placed outside the build scope, so the position is already right when the
        // component is added.
        GameObject* g = GameObject::Create(name);
        g->transform().localPosition = at;
        engine::BuildScope build;  // fields are set before it wakes
        return g->AddComponent<T>();
    }
};

using StageGeneratorTest = RouteTest;

TEST_F(RunningSceneryTest, ATextureOffsetGoesOnceThroughItsTexturePerSecondAtSpeed300) {
    // The ceiling is lowered along with the speed, so both agree on 1 for the whole first part.
    lm->Speed = lm->MaximumSpeed = 1;
    GameObject* g = GameObject::Create("Surface");
    g->AddComponent<engine::MeshFilter>(engine::MeshBuilder::Quad());
    auto* r = g->AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit/Texture"));
    ParallaxOffset* o = nullptr;
    {
        engine::BuildScope build;
        o = g->AddComponent<ParallaxOffset>();
        o->Speed = 300;
        o->yOffset = 0.25f;
    }
    Frames(1);
    EXPECT_EQ(ParallaxOffset::CurrentParallaxOffset.get(), o);
    Frames(15);
    // The offset grows by 300 / 300 x 1 / 30 a frame, and 1 + 15 frames have run, hence 16 / 30.
    EXPECT_NEAR(r->material()->mainTextureOffset.x, 16.0f / 30, 1e-3f);
    EXPECT_FLOAT_EQ(r->material()->mainTextureOffset.y, 0.25f);
    Frames(15);
    // 31 frames make 31 / 30, and the whole round is dropped.
    EXPECT_NEAR(r->material()->mainTextureOffset.x, 1.0f / 30, 1e-3f);  // round once
    // Several rounds in one long frame keep only the fraction.
    lm->Speed = lm->MaximumSpeed = 20;
    eng.Run(1, 1.0 / 3.0);
    // A frame of 1/3 s at speed 20 adds 6.667 to the 0.033 already there. Six whole rounds go and
    // 0.7 is left; taking off a single round would leave 5.7.
    EXPECT_NEAR(r->material()->mainTextureOffset.x, 1.0f / 30 + 20.0f / 3 - 6, 1e-3f);
    EXPECT_LT(o->_position, 1);
}

TEST_F(RunningSceneryTest, RepositioningLandsOnTheGroundAbove) {
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = engine::LayerMask::Ground;
    ground->transform().localPosition = {2, 8, 0};
    ground->AddComponent<engine::BoxCollider2D>(engine::Vec2{4, 1});
    Frames(1);
    auto* r = Make<RepositionOnStart2D>("Thing", {2, 0, 0});
    r->PositionOffset = {0, 1, 0};
    // Turning the object off and on makes it reposition with the offset just set, without running
    // a frame.
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    // The ground's y of 8 plus the offset of 1.
    EXPECT_NEAR(r->transform().position().y, 9, 1e-4f);
    auto* far = Make<RepositionOnStart2D>("Far", {2, -30, 0});
    far->gameObject().SetActive(false);
    far->gameObject().SetActive(true);
    EXPECT_NEAR(far->transform().position().y, -30, 1e-4f);  // beyond the ray: stays
}

TEST_F(StageGeneratorTest, TheChipGeneratorKeepsChipsAheadOfItsRunnerAndDropsTheOldest) {
    // An empty object will do, since the case reads just the positions and the number of chips.
    engine::Engine::RegisterTemplate("Chip", [] { return GameObject::Create("Chip"); });
    GameObject* runner = GameObject::Create("Runner");
    auto* gen = GameObject::Create("Generator")->AddComponent<StageGenerator>();
    gen->character = runner;
    gen->stageChips = {"Chip"};
    gen->startChipIndex = 0;
    gen->preInstantiate = 2;
    Frames(1);
    // Chip 0 under the runner plus the 2 asked for ahead, standing at 0, 136 and 272.
    ASSERT_EQ(gen->generatedStageList.size(), 3u);
    EXPECT_FLOAT_EQ(gen->generatedStageList.back()->transform().position().x, 2 * 136);
    // x = 418 puts the runner on chip 3, as 418 / 136 = 3.07, so chips are needed up to 3 + 2 = 5.
    runner->transform().localPosition = {3 * 136 + 10, 0, 0};
    Frames(2);
    EXPECT_EQ(gen->currentChipIndex, 5);
    EXPECT_EQ(gen->generatedStageList.size(), 4u);  // preInstantiate + 2 at most
    // Chips 0 to 5 have been made and four may stay, so 0 and 1 are gone and chip 2 is now the
    // oldest.
    EXPECT_FLOAT_EQ(gen->generatedStageList.front()->transform().position().x, 2 * 136);
}

}  // namespace
}  // namespace sdtest

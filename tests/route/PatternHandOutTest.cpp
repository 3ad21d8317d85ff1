// Every pattern template, as the pool hands it out in a run: whole again after a run that hit or picked all of
// it, and never a row over every lane the runner can reach. New templates are checked by being named in the
// pattern settings.
#include <algorithm>

#include "LineSceneFixture.h"
#include "player/KillsPlayerOnTouch.h"
#include "run/AutoPilot.h"
#include "player/PickableObject.h"
#include "player/Switch.h"
#include "route/PoolableObject.h"
#include "player/HazardCheck.h"

namespace sdtest {
namespace {

using Trevik::Kelvor::HazardCheck;

class PatternHandOut : public LineSceneTest {
protected:
    // The spawner's next pattern is always `name`: the active setting holds just its entry.
    void OnlyTemplate(const std::string& name) {
        pool->Pool.clear();
        for (StagePoolEntry& e : pool->PoolSettings)
            if (e.ObjectName == name) {
                e.Enabled = true;
                pool->Pool.push_back(&e);
                break;
            }
    }
    engine::GameObject* Place() {
        spawner->_lastSpawnedTransform.reset();
        spawner->DistanceSpawn(spawner->transform().position());
        return spawner->_lastSpawnedTransform.get();
    }
    // What a run does to a pattern it meets head on: every obstacle and pickup hit or taken, switches picked.
    static void HitEverything(engine::GameObject& pattern) {
        for (auto* s : pattern.GetComponentsInChildren<Trevik::Kelvor::Switch>()) {
            s->ObjectPicked();
            if (engine::GameObject* barrier = s->openObj.get()) barrier->SetActive(false);  // as the pick's next frame does
        }
        for (auto* k : pattern.GetComponentsInChildren<Trevik::Kelvor::KillsPlayerOnTouch>()) k->gameObject().SetActive(false);
        for (auto* p : pattern.GetComponentsInChildren<Trevik::Kelvor::PickableObject>())
            if (!dynamic_cast<Trevik::Kelvor::Switch*>(p)) p->gameObject().SetActive(false);
    }
};

TEST_F(PatternHandOut, EveryTemplateIsWholeAgainWhenHandedOutAfterARunThatHitAllOfIt) {
    StartAtOnce();
    for (const std::string& name : StagePooler::TemplatesOfSettings()) {
        SCOPED_TRACE(name);
        OnlyTemplate(name);
        engine::GameObject* first = Place();
        ASSERT_NE(first, nullptr);
        // No frame runs in between: the game's own spawner would place copies of its own.
        HitEverything(*first);
        // Recycled and handed out again: the pool hands out the first free copy, this one.
        first->SetActive(false);
        engine::GameObject* again = Place();
        ASSERT_EQ(again, first);
        EXPECT_TRUE(HazardCheck::IsComplete(*again));
        for (auto* s : again->GetComponentsInChildren<Trevik::Kelvor::Switch>()) {
            EXPECT_EQ(s->status, 1);
            ASSERT_TRUE(s->openObj.get());
            EXPECT_TRUE(s->openObj->activeInHierarchy());
        }
        again->SetActive(false);
    }
    EXPECT_EQ(HazardCheck::incompleteHandOuts, 0);
}

TEST_F(PatternHandOut, NoLaneChoiceOfAnyTemplateClosesEveryLaneTheRunnerCanReach) {
    for (const std::string& name : StagePooler::TemplatesOfSettings()) {
        SCOPED_TRACE(name);
        engine::GameObject* g = engine::GameObject::Instantiate(name);
        ASSERT_NE(g, nullptr);
        for (int i = 0; i < 80; ++i) {
            pool->RandomizeLane(g);
            ASSERT_FALSE(HazardCheck::ClosesEveryLane(*g)) << "draw " << i;
        }
        engine::GameObject::DestroyImmediate(g);
    }
}

// The bot plays the real line with obstacles that hurt, from the first station, a mountain stretch and the
// tunnels: whatever it meets, it can see, every pattern comes whole, and no wall closes every lane.
class LongRun : public LineSceneTest {
protected:
    int station = 1;
    int stage() const override { return station; }
    void SetUp() override {}
};

TEST_F(LongRun, TheBotNeverMeetsAnUnseenHazardAPatternWithPartsMissingOrAWallAcrossTheLanes) {
    for (int from : {1, 5, 14}) {
        SCOPED_TRACE(from);
        station = from;
        LineSceneTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        MyGame::GameManager::killMode = MyGame::KillMode::kill;
        StartAtOnce();
        ASSERT_FALSE(HasFatalFailure());
        gm->TotalLives = 99;  // hits cost lives, but the run goes on
        gm->SetLives(99);
        Trevik::Kelvor::AutoPilot bot;
        bot.Attach(eng);
        int placed = 0;
        Frames(180 * 30);
        bot.Detach();
        for (const auto& [name, count] : spawner->spawnedCounts()) placed += count;
        EXPECT_GT(placed, 80);
        std::printf("from %d: placed %d, lives lost %d, status %d\n", from, placed, 99 - gm->CurrentLives,
                    static_cast<int>(gm->Status));
        EXPECT_EQ(HazardCheck::hiddenHits, 0);
        EXPECT_EQ(HazardCheck::incompleteHandOuts, 0);
        EXPECT_EQ(HazardCheck::closedRows, 0);
        EXPECT_EQ(HazardCheck::wallsMet, 0);
        TearDown();
    }
}

}  // namespace
}  // namespace sdtest

/*
 * Checks where and when the spawner lays the next pattern along the track, and what it does when
 * the pool yields nothing or an unsuitable object. The fixture registers templates of known
 * length, pools them beside the spawner, and offers two helpers: one narrows the pool to a single
 * name, the other sets up a pattern as the last one spawned. Tests then call CheckSpawn or Spawn
 * directly, or step frames, and read the outcome from the static _lastSpawnedTransform. Since that
 * reference and the pool are shared by both helpers, a test sets up the last pattern first and
 * then chooses the next.
 */
#include <cmath>

#include "RouteFixture.h"
#include "engine/physics/BoxCollider.h"
#include "route/DistanceSpawnerEx.h"
#include "route/MovingObject.h"
#include "route/PoolableObject.h"
#include "route/ReactivateOnSpawn.h"
#include "route/SpawnError.h"
#include "route/StagePooler.h"
#include "run/GameManager.h"

namespace sdtest {
namespace {

using engine::GameObject;
using engine::Vec3;
using Trevik::Kelvor::DistanceSpawnerEx;
using Trevik::Tools::PoolableObject;

// A pattern of that name whose size along the track is `length`.
GameObject* Sized(const std::string& name, float length) {
    GameObject* g = GameObject::Create(name);
    // Switched off, the collider takes no part in collisions but still gives the pattern its
    // length: a 4 long one ends up with a Size.x whose half is 2.
    g->AddComponent<engine::BoxCollider>(Vec3{length, 1, 1})->SetEnabled(false);
    g->AddComponent<PoolableObject>();
    g->AddComponent<Trevik::Kelvor::MovingObject>()->Speed = 10;
    // A child to be reactivated on spawn; the rotation test looks it up by the name "Part".
    GameObject* part = GameObject::Create("Part", &g->transform());
    part->AddComponent<Trevik::Kelvor::ReactivateOnSpawn>();
    return g;
}

class DistanceSpawnerTest : public RouteTest {
protected:
    Trevik::Kelvor::GameManager* state = nullptr;
    StagePooler* pool = nullptr;
    DistanceSpawnerEx* spawner = nullptr;

    void SetUp() override {
        // Has to come first: the base SetUp resets the class-wide state, and that drops registered
        // templates.
        RouteTest::SetUp();
        const std::pair<const char*, float> sizes[] = {
            {"Pattern_coin1", 4}, {"Pattern_star", 2}, {"Pattern_tree", 10}, {"Pattern_N700A", 10},
            {"Pattern_RollingRock", 6}, {"Pattern_iwa", 10}, {"MPattern_kurumadome", 8}};
        for (auto [name, length] : sizes) {
            // Plain copies, because a C++17 lambda cannot capture a structured binding, and the
            // registered function is called long after this loop has ended.
            std::string n = name;
            float l = length;
            engine::Engine::RegisterTemplate(n, [n, l] { return Sized(n, l); });
        }
        // Deliberately bare: without a PoolableObject it is what the spawner must refuse.
        engine::Engine::RegisterTemplate("Pattern_trap", [] { return GameObject::Create("Pattern_trap"); });
        state = GameObject::Create("GameManager")->AddComponent<Trevik::Kelvor::GameManager>();
        state->Status = Trevik::Kelvor::GameStatus::GameInProgress;
        GameObject* g = GameObject::Create("Spawner");
        // Holds back the components' waking until SetUp ends, so the pool finds its store list
        // filled and the spawner its gaps set.
        engine::BuildScope build;
        pool = g->AddComponent<StagePooler>();
        for (auto [name, length] : sizes) pool->PoolStoreList.push_back({name, 3});
        pool->PoolStoreList.push_back({"Pattern_trap", 1});
        spawner = g->AddComponent<DistanceSpawnerEx>();
        // The general gap, 28 to 32 along x. Tests recognise by this range that no name-specific
        // rule was applied.
        spawner->MinimumGap = {28, 0, 0};
        spawner->MaximumGap = {32, 0, 0};
    }
    // Only `name` can be chosen.
    void Only(const char* name) {
        // Pool holds pointers to entries of the pool's settings, so erasing here drops pointers
        // and leaves the entries alone. An entry's Enabled flag therefore outlasts the narrowing.
        pool->ChangePoolSetting("Mix");
        pool->Pool.erase(std::remove_if(pool->Pool.begin(), pool->Pool.end(), [&](const StagePoolEntry* e) { return e->ObjectName != name; }),
                         pool->Pool.end());
        if (pool->Pool.empty()) {
            // Not in "Mix": take it from any setting.
            for (StagePoolEntry& e : pool->PoolSettings)
                if (e.ObjectName == name) {
                    // Points into PoolSettings, so it stays valid while that list is not resized.
                    // The first match is enough; a name found in no setting leaves the pool empty.
                    pool->Pool.push_back(&e);
                    break;
                }
        }
        // Needed after a test has switched entries off, since the flag sits on the shared entry
        // and would otherwise keep the pool from yielding it.
        for (StagePoolEntry* e : pool->Pool) e->Enabled = true;
    }
    // An active placed pattern of that name, as the last one spawned, at spawner-local x.
    GameObject* Last(const char* name, float x) {
        // Leaves the pool narrowed to this name, so a caller that wants a different next pattern
        // must call Only again afterwards.
        Only(name);
        GameObject* g = pool->GetPooledObject();
        g->transform().SetPosition({x, 0, 0});
        g->SetActive(true);
        DistanceSpawnerEx::_lastSpawnedTransform = g;
        // Half the length is how far the last pattern must have moved past the spawner before
        // another may follow. For Pattern_iwa, 10 long, that is 5: at x = -6 the next one is due,
        // at -4.9 it is not.
        spawner->_nextSpawnDistance = g->GetComponent<PoolableObject>()->Size.x / 2;
        return g;
    }
};

TEST_F(DistanceSpawnerTest, TheNextPatternStandsEdgeToEdgeWithTheLastOnePlusItsGap) {
    // A last object 10 long at -6 (past the spawner by more than half its length); a coin row 4 long.
    GameObject* last = Last("Pattern_iwa", -6);
    Only("Pattern_coin1");
    spawner->CheckSpawn();
    GameObject* next = DistanceSpawnerEx::_lastSpawnedTransform.get();
    ASSERT_NE(next, last);
    EXPECT_EQ(next->name, "Pattern_coin1");
    const float x = next->transform().position().x;
    // The last pattern's far edge is at -6 + 5 = -1. A pickup's gap of 11 to 13 and the row's own
    // half length of 2 put its centre between 12 and 14; the general gap would give 29 to 33.
    EXPECT_GE(x, -6 + 5 + 2 + 11.0f);
    EXPECT_LE(x, -6 + 5 + 2 + 13.0f);
    // The threshold now belongs to the new pattern: 4 / 2 = 2.
    EXPECT_FLOAT_EQ(spawner->_nextSpawnDistance, 2);
    EXPECT_EQ(spawner->SpawnedCount("Pattern_coin1"), 1);
}

TEST_F(DistanceSpawnerTest, NothingSpawnsUntilTheLastPatternHasMovedFarEnough) {
    // 4.9 past the spawner is just short of the 5 that Last stored, so CheckSpawn must leave the
    // last pattern as it is.
    Last("Pattern_iwa", -4.9f);
    Only("Pattern_coin1");
    spawner->CheckSpawn();
    EXPECT_EQ(DistanceSpawnerEx::_lastSpawnedTransform->name, "Pattern_iwa");
}

// The bounds are for the free space between the facing edges of the two patterns, not for the
// distance between their centres.
struct GapCase {
    const char* last;
    const char* next;
    float lo, hi;
};

TEST_F(DistanceSpawnerTest, TheGapDependsOnTheNamesOfBothPatterns) {
    // A tree followed by a rock matches no special pair and gets the fixture's 28 to 32. Coins and
    // stars bring 11 to 13 whether they come first or second.
    const GapCase cases[] = {
        {"Pattern_N700A", "Pattern_tree", 4, 6},    {"Pattern_star", "Pattern_N700A", 11, 13},
        {"Pattern_tree", "Pattern_iwa", 28, 32},    {"Pattern_RollingRock", "Pattern_iwa", 4, 6},
        {"Pattern_N700A", "Pattern_coin1", 11, 13},  // the pickup rule wins
        {"Pattern_coin1", "Pattern_RollingRock", 11, 13},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(std::string(c.next) + " after " + c.last);
        // Starts the wrong way round so that the first measured gap replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 40; ++i) {
            // At -20 even the longest pattern, with a half length of 5, is well past the spawner,
            // so a spawn is due in each round.
            GameObject* last = Last(c.last, -20);
            const float lastHalf = last->GetComponent<PoolableObject>()->Size.x / 2;
            Only(c.next);
            spawner->CheckSpawn();
            GameObject* next = DistanceSpawnerEx::_lastSpawnedTransform.get();
            ASSERT_EQ(next->name, c.next);
            // Near edge of the next pattern minus far edge of the last. With two patterns 10 long
            // and the next one centred at -5, that is -5 - 5 - (-20 + 5) = 5.
            const float gap = next->transform().position().x - next->GetComponent<PoolableObject>()->Size.x / 2 - (-20 + lastHalf);
            lo = std::min(lo, gap);
            hi = std::max(hi, gap);
            // Turning both off hands them back to the pool, so the 40 rounds can reuse the three
            // copies of each name.
            last->SetActive(false);
            next->SetActive(false);
        }
        EXPECT_GE(lo, c.lo - 1e-3f);
        EXPECT_LE(hi, c.hi + 1e-3f);
        // For a range of 4 to 6 the 40 draws must spread over more than 1, for 28 to 32 over more
        // than 2.
        EXPECT_GT(hi - lo, (c.hi - c.lo) * 0.5f);  // the gap is drawn, not fixed
    }
}

TEST_F(DistanceSpawnerTest, WhenThePoolYieldsNothingTheSpawnerStartsAfreshNextFrame) {
    Last("Pattern_iwa", -20);
    pool->ChangePoolSetting("Mix");
    // With its entries disabled the pool has nothing to give, although the copies are still there.
    for (StagePoolEntry* e : pool->Pool) e->Enabled = false;
    spawner->CheckSpawn();
    // The failed attempt forgets the last pattern and draws a new start distance, so nothing is
    // measured from the old one at -20.
    EXPECT_FALSE(DistanceSpawnerEx::_lastSpawnedTransform);
    EXPECT_GE(spawner->_nextSpawnDistance, 28);
    EXPECT_LE(spawner->_nextSpawnDistance, 32);
    Only("Pattern_tree");
    Frames(1);
    GameObject* next = DistanceSpawnerEx::_lastSpawnedTransform.get();
    ASSERT_NE(next, nullptr);
    // With no last pattern to build on, the drawn distance is the position of the centre itself;
    // the tree's half length of 5 is not added.
    EXPECT_GE(next->transform().position().x, 28 - 1e-3f);
    EXPECT_LE(next->transform().position().x, 32 + 1e-3f);
}

TEST_F(DistanceSpawnerTest, ALastPatternAlreadyBackInThePoolIsNotBuiltOn) {
    // The last pattern was recycled far behind; the next one keeps the spawner's own start gap.
    GameObject* last = Last("Pattern_iwa", -90);
    // Inactive means back in the pool. Had it been built on, its edge at -85 and even the widest
    // gap would put the tree's centre no further than -48, far behind the spawner.
    last->SetActive(false);
    Only("Pattern_tree");
    spawner->CheckSpawn();
    GameObject* next = DistanceSpawnerEx::_lastSpawnedTransform.get();
    ASSERT_NE(next, nullptr);
    EXPECT_GE(next->transform().position().x, 28 - 1e-3f);
    EXPECT_LE(next->transform().position().x, 32 + 1e-3f);
}

TEST_F(DistanceSpawnerTest, AnObjectWithoutItsPoolableComponentStopsTheSpawnWithAnError) {
    Only("Pattern_trap");
    try {
        // Called directly, so the exception reaches the test. The frames stepped further down go
        // through the engine, which logs the error instead.
        spawner->Spawn({0, 0, 0}, true);
        FAIL() << "no error";
    } catch (const Trevik::Kelvor::SpawnError& e) {
        EXPECT_STREQ(e.what(), "Spawner is trying to spawn objects that don't have a PoolableObject component.");
    }
    // The pooled copies hang under an object named after the one that carries the pool, here
    // "Spawner".
    GameObject* trap = &GameObject::Find("[MultipleObjectPooler] Spawner")->transform().Find("Pattern_trap")->gameObject();
    ASSERT_NE(trap, nullptr);
    // The refused object stays inactive, so it never shows up on the track.
    EXPECT_FALSE(trap->activeSelf());
    // In the frame the error is logged and the frame goes on.
    Frames(2);
    // Filled by the log sink that the base fixture installs, which keeps messages of level Error.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Spawner is trying to spawn objects that don't have a PoolableObject component.");
    EXPECT_FALSE(trap->activeSelf());
}

TEST_F(DistanceSpawnerTest, SpawningWaitsForAGameInProgressAndTheInitialDelay) {
    Only("Pattern_tree");
    state->Status = Trevik::Kelvor::GameStatus::Paused;
    Frames(3);
    EXPECT_FALSE(DistanceSpawnerEx::_lastSpawnedTransform);
    state->Status = Trevik::Kelvor::GameStatus::GameInProgress;
    spawner->InitialDelay = 1;
    // A frame is 1/30 s, so 10 running frames make about 0.33 s and the 25 after them about 1.17 s
    // in total, one on each side of the one-second delay.
    Frames(10);
    EXPECT_FALSE(DistanceSpawnerEx::_lastSpawnedTransform);
    Frames(25);
    EXPECT_TRUE(DistanceSpawnerEx::_lastSpawnedTransform);
    // With Spawning off even a direct call places nothing and returns null.
    spawner->Spawning = false;
    EXPECT_EQ(spawner->Spawn({}, true), nullptr);
}

TEST_F(DistanceSpawnerTest, ASpawnedPatternIsTurnedWithTheSpawnerAndMovesAwayFromItsFront) {
    spawner->transform().localRotation = engine::Quat::Euler(0, 90, 0);
    // Equal limits turn the random rotation into a fixed 30 degrees.
    spawner->MinimumRotation = spawner->MaximumRotation = {0, 30, 0};
    Only("Pattern_tree");
    spawner->CheckSpawn();
    GameObject* g = DistanceSpawnerEx::_lastSpawnedTransform.get();
    ASSERT_NE(g, nullptr);
    // The spawner's 90 degrees plus the drawn 30.
    EXPECT_NEAR(g->transform().eulerAngles().y, 120, 1e-3);
    // The default direction (-1, 0, 0) is turned by the spawner's 90 degrees alone, giving (0, 0,
    // 1). Had the pattern's extra 30 been included, x would be 0.5.
    const Vec3 d = g->GetComponent<Trevik::Kelvor::MovingObject>()->Direction;
    EXPECT_NEAR(d.x, 0, 1e-5);
    EXPECT_NEAR(d.z, 1, 1e-5);
    EXPECT_TRUE(g->transform().Find("Part")->gameObject().activeSelf());
}

}  // namespace
}  // namespace sdtest

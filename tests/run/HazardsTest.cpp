#include "HazardFixture.h"

namespace sdtest {
namespace {

using Hazards = HazardScene;
constexpr engine::Vec3 kAway{-40, 0.6f, 0};

// Where an obstacle first stands (overlapping which of the runner's volumes), where it then goes, and what a
// player is owed for it.
struct PassCase {
    const char* name;
    std::vector<engine::Vec3> path;  // positions, a few frames each
    float points;
    const char* trick;  // the message left on screen; "" for none
    int livesLost;
    int nice, excellent;
};

TEST_F(Hazards, PassesBesideAndThroughTheRunner) {
    const PassCase cases[] = {
        // Beside: only the wide sensor reaches the neighbouring lane.
        {"beside", {{0, 0.6f, 2.0f}, kAway}, 10, "Nice Safe!", 0, 1, 0},
        // Close: both sensors; the close one is left first, then the wide one.
        {"close", {{0, 0.6f, 1.25f}, {0, 0.6f, 2.1f}, kAway}, 60, "Nice Safe!", 0, 1, 1},
        // Close, the other order: the wide sensor left first (the obstacle drops below the runner).
        {"under", {{0, 0.6f, 1.25f}, {0, -1.5f, 1.25f}, kAway}, 60, "Excellent!", 0, 1, 1},
        // The body: a life, and no bonus from this obstacle.
        {"body", {{0, 0.6f, 0}, kAway}, 0, "", 1, 0, 0},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ProcessState::ResetAll();
        gm->TotalLives = 3;
        gm->SetLives(3);
        gm->SetPoints(0);
        lm->RespawnTime = 5;
        hud->TrickMessage->SetActive(false);
        KillsPlayerOnTouch* o = Obstacle({40, 0.6f, 0}, {0.8f, 0.8f, 0.8f});
        Frames(1);
        for (engine::Vec3 p : c.path) {
            o->transform().SetPosition(p);
            Frames(3);
        }
        EXPECT_FLOAT_EQ(Points(), c.points);
        EXPECT_EQ(3 - gm->CurrentLives, c.livesLost);
        EXPECT_EQ(RunTally::nearMissNice, c.nice);
        EXPECT_EQ(RunTally::nearMissExcellent, c.excellent);
        if (*c.trick) {
            EXPECT_EQ(TrickText(), c.trick);
            EXPECT_TRUE(hud->TrickMessage->activeSelf());
        } else {
            EXPECT_FALSE(hud->TrickMessage->activeSelf());
        }
        EXPECT_EQ(o->gameObject().activeSelf(), c.livesLost == 0);
        engine::GameObject::Destroy(&o->gameObject());
        Frames(60);  // the blink and the slow-down of a hit are over
    }
}

TEST_F(Hazards, NearMissStylesAndPopupsPlayFromTheStart) {
    KillsPlayerOnTouch* o = Obstacle({0, 0.6f, 1.25f}, {0.8f, 0.8f, 0.8f});
    Frames(2);
    o->transform().SetPosition({0, 0.6f, 2.1f});
    Frames(2);
    auto* rich = hud->TrickMessage->GetComponent<engine::ui::RichText>();
    ASSERT_TRUE(rich && rich->colorGradientPreset);
    EXPECT_EQ(rich->colorGradientPreset->name, hud->TrickColor2);
    EXPECT_EQ(PopupText(), "+50");
    o->transform().SetPosition(kAway);
    Frames(1);
    EXPECT_EQ(rich->colorGradientPreset->name, hud->TrickColor1);
    EXPECT_EQ(PopupText(), "+10");
    EXPECT_TRUE(hud->PointsAdd->GetComponent<engine::Animation>()->isPlaying());
    Frames(45);  // the popups hide themselves at the end of their animations
    EXPECT_FALSE(hud->PointsAdd->activeSelf());
    EXPECT_FALSE(hud->TrickMessage->activeSelf());
}

TEST_F(Hazards, InvincibleRunnerSmashesForThirtyPoints) {
    lm->ChangeInvincible(true);
    const int lives = gm->CurrentLives;
    KillsPlayerOnTouch* o = Obstacle({0, 0.6f, 0});
    Frames(1);
    EXPECT_FALSE(o->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Points(), 30);
    EXPECT_EQ(PopupText(), "+30");
    EXPECT_TRUE(hud->PointsAdd->activeSelf());
    EXPECT_EQ(gm->CurrentLives, lives);
    EXPECT_EQ(RunTally::smashed, 1);
    engine::GameObject* fx = EffectNamed("InvincibleBreakEffect");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform().position().y, 1.6f, 1e-4f);
    Frames(1);
    EXPECT_FLOAT_EQ(Points(), 30);  // no near-miss bonus on top
}

TEST_F(Hazards, HitWithinTheSecondAfterALostLifeIsHarmless) {
    gm->TotalLives = 3;
    gm->SetLives(3);
    Obstacle({0, 0.6f, 0});
    Frames(2);
    ASSERT_EQ(gm->CurrentLives, 2);
    ASSERT_LT(lm->RespawnTime, 1);
    KillsPlayerOnTouch* second = Obstacle({0, 0.6f, 0});
    Frames(2);
    EXPECT_EQ(gm->CurrentLives, 2);
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_FALSE(second->isDamaged);
    Frames(30);
    Obstacle({0, 0.6f, 0});
    Frames(2);
    EXPECT_EQ(gm->CurrentLives, 1);  // a second later it hurts again
}

TEST_F(Hazards, KillModeNoneShowsTheHitButCostsNothing) {
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    const int lives = gm->CurrentLives;
    KillsPlayerOnTouch* o = Obstacle({0, 0.6f, 0});
    Frames(2);
    EXPECT_TRUE(o->isDamaged);
    EXPECT_EQ(gm->CurrentLives, lives);
    engine::GameObject* fx = EffectNamed("LifeLostExplosion");
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->transform().localScale.x, 2);
    MyGame::GameManager::killMode = MyGame::KillMode::kill;
}

// A long obstacle's own place is far ahead of where it meets the train: the burst of a hit or a smash
// shows where they touch, at the train's nose, not in the middle of the obstacle.
TEST_F(Hazards, HitAndSmashBurstWhereTheObstacleTouchesTheTrain) {
    MyGame::GameManager::killMode = MyGame::KillMode::none;
    for (bool invincible : {true, false}) {
        SCOPED_TRACE(invincible ? "smash" : "hit");
        lm->ChangeInvincible(invincible);
        Frames(40);  // past the grace second of a hit before
        Obstacle({6, 0.6f, 0}, {12, 1.2f, 1.2f});  // a train 12 long whose back end touches the runner
        Frames(2);
        engine::GameObject* fx = EffectNamed(invincible ? "InvincibleBreakEffect" : "LifeLostExplosion");
        ASSERT_NE(fx, nullptr);
        EXPECT_LT(fx->transform().position().x, 1.5f);
        EXPECT_NEAR(fx->transform().position().z, 0, 0.01f);
        EXPECT_NEAR(fx->transform().position().y, 1.6f, 1e-4f);
    }
    MyGame::GameManager::killMode = MyGame::KillMode::kill;
}

TEST_F(Hazards, TwoPartsTouchedInOneStepAreOneHit) {
    gm->TotalLives = 3;
    gm->SetLives(3);
    EventCounter lifeLost("LifeLost");
    Obstacle({-0.5f, 0.6f, 0});
    Obstacle({0.5f, 0.6f, 0});
    Frames(3);
    EXPECT_EQ(gm->CurrentLives, 2);
    EXPECT_EQ(lifeLost.count, 1);
}

TEST_F(Hazards, EnemyEnteringBlinksItForHalfASecond) {
    KillsPlayerOnTouch* o = Obstacle({20, 0.6f, 0}, {2, 2, 2});
    auto* enemy = engine::GameObject::Create("Rock");
    enemy->tag = "Enemy";
    enemy->transform().SetPosition({20, 0.6f, 0});
    enemy->AddComponent<engine::BoxCollider>();
    auto* mesh = enemy->AddComponent<engine::MeshRenderer>();
    Frames(1);
    EXPECT_TRUE(o->isBlinking);
    bool hidden = false;
    int frames = 0;
    while (o->isBlinking && frames < 60) {
        hidden |= !mesh->enabled();
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(mesh->enabled());
    // 0.5 s counted as one frame time a pass, a pass every 0.08 s (three frames): 15 passes, about 1.5 s.
    EXPECT_NEAR(frames, 47, 3);
    EXPECT_TRUE(o->gameObject().activeSelf());
}

TEST_F(Hazards, PoolHandOutShowsWhatABlinkLeftHidden) {
    auto* pattern = engine::GameObject::Create("Pattern");
    pattern->transform().SetPosition({20, 0, 0});
    KillsPlayerOnTouch* o = Obstacle({20, 0.6f, 0}, {2, 2, 2}, &pattern->transform());
    auto* car = engine::GameObject::Create("Car", &pattern->transform());
    car->tag = "Enemy";
    car->transform().SetPosition({20, 0.6f, 0});
    car->AddComponent<engine::BoxCollider>();
    auto* mesh = car->AddComponent<engine::MeshRenderer>();
    Frames(1);
    ASSERT_FALSE(mesh->enabled());  // hidden by the first toggle
    pattern->SetActive(false);      // recycled mid-blink: the blink stops where it is
    Frames(2);
    pattern->SetActive(true);
    KillsPlayerOnTouch::ResetBlinksOf(*pattern);
    EXPECT_TRUE(mesh->enabled());
    EXPECT_FALSE(o->isBlinking);
}

TEST_F(Hazards, HazardsMeetingNeverHideEachOther) {
    // A fast train running into a row of buffer stops: both are obstacles, neither is hit.
    KillsPlayerOnTouch* row = Obstacle({20, 0.6f, 0}, {2, 2, 2});
    auto* rowMesh = row->gameObject().AddComponent<engine::MeshRenderer>();
    auto* train = engine::GameObject::Create("Train");
    train->tag = "Enemy";
    train->transform().SetPosition({30, 0.6f, 0});
    train->AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2})->isTrigger = true;
    scenes::AddObstacle(*train);
    // The train's mesh is a child of its obstacle, as a rolling rock's boulder is.
    auto* body = engine::GameObject::Create("Body", &train->transform());
    auto* trainMesh = body->AddComponent<engine::MeshRenderer>();
    Frames(1);
    bool hidden = false;
    for (float x = 30; x > 10; x -= 1) {
        train->transform().SetPosition({x, 0.6f, 0});
        Frames(1);
        hidden |= !rowMesh->enabled() || !trainMesh->enabled();
    }
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(row->isBlinking);
    EXPECT_FALSE(train->GetComponent<KillsPlayerOnTouch>()->isBlinking);
}

TEST_F(Hazards, ABlinkCutShortByItsObstacleGoingShowsEverythingAgain) {
    KillsPlayerOnTouch* o = Obstacle({20, 0.6f, 0}, {2, 2, 2});
    auto* rock = engine::GameObject::Create("Rock");
    rock->tag = "Enemy";
    rock->transform().SetPosition({20, 0.6f, 0});
    rock->AddComponent<engine::BoxCollider>();
    auto* mesh = rock->AddComponent<engine::MeshRenderer>();
    Frames(1);
    ASSERT_FALSE(mesh->enabled());  // hidden by the first toggle
    o->gameObject().SetActive(false);  // the obstacle hit or recycled mid-blink: its sequence stops
    Frames(1);
    EXPECT_TRUE(mesh->enabled());
    Frames(60);
    EXPECT_TRUE(mesh->enabled());
}

TEST_F(Hazards, ALifeLostToAnObstacleDrawingNothingIsCountedAsHidden) {
    struct Case {
        const char* name;
        bool drawn;
        int hidden;
    };
    const Case cases[] = {{"drawn", true, 0}, {"hidden", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardCheck::Reset();
        gm->TotalLives = 3;
        gm->SetLives(3);
        lm->RespawnTime = 5;
        KillsPlayerOnTouch* o = Obstacle({40, 0.6f, 0});
        auto* part = engine::GameObject::Create("Mesh", &o->transform());
        part->AddComponent<engine::MeshRenderer>()->SetEnabled(c.drawn);
        Frames(1);
        o->transform().SetPosition({0, 0.6f, 0});
        Frames(2);
        EXPECT_EQ(gm->CurrentLives, 2);
        EXPECT_EQ(HazardCheck::hiddenHits, c.hidden);
        Frames(60);
    }
}

TEST_F(Hazards, EveryRunnerCarriesBothSensorsAndAShadow) {
    for (const auto& t : scenes::Roster()) {
        SCOPED_TRACE(t.templateName);
        engine::GameObject* g = engine::GameObject::Instantiate(t.templateName);
        ASSERT_NE(g, nullptr);
        for (const char* tag : {"Sensor", "SensorEx"}) {
            engine::GameObject* sensor = nullptr;
            for (engine::Transform* c : g->transform().children())
                if (c->gameObject().CompareTag(tag)) sensor = &c->gameObject();
            ASSERT_NE(sensor, nullptr) << tag;
            auto* box = sensor->GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(box && box->isTrigger) << tag;
            EXPECT_EQ(sensor->GetComponent<PlayableCharacter>(), nullptr);  // a sensor never picks anything up
        }
        EXPECT_NE(g->GetComponent<BlobShadow>(), nullptr);
        engine::GameObject::DestroyImmediate(g);
    }
}

}  // namespace
}  // namespace sdtest

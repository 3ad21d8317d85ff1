// What casts and shows shadows in a run, at each shadow quality.
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "player/KillsPlayerOnTouch.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

bool Under(const engine::Transform* t, const char* name) {
    for (; t; t = t->parent())
        if (t->gameObject().name == name) return true;
    return false;
}
bool UnderTag(const engine::Transform* t, const char* tag) {
    for (; t; t = t->parent())
        if (t->gameObject().CompareTag(tag)) return true;
    return false;
}

class ShadowQuality : public MainSceneFixture {
protected:
    // The run a while in, with obstacles come near.
    void RunWith(MyGame::DrawMode mode) {
        MyGame::GameManager::drawMode = mode;
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        StartAtOnce();
        Frames(400);
    }
    void TearDown() override {
        MyGame::GameManager::drawMode = MyGame::DrawMode::light;
        MainSceneFixture::TearDown();
    }
};

// The sharper setting lets the sun cast the train's and the obstacles' shadows on the deck, and nothing of
// the line or its scenery: towers put the whole line in shade, and every panel in the shadow map doubled the
// frame's work.
TEST_F(ShadowQuality, TheSunsShadowsAreTheTrainsAndTheObstaclesOnly) {
    RunWith(MyGame::DrawMode::std);
    engine::Light* sun = engine::RenderWorld::Get().MainLight();
    ASSERT_NE(sun, nullptr);
    ASSERT_EQ(sun->shadows, engine::LightShadows::Hard);
    std::vector<engine::DrawItem> casters;
    engine::RenderWorld::Get().BuildShadowCasters(*engine::Camera::main(), *sun, casters);
    int train = 0, obstacles = 0;
    for (const engine::DrawItem& item : casters) {
        const engine::Transform* t = &item.renderer->transform();
        EXPECT_FALSE(Under(t, "TrackPanel")) << item.renderer->gameObject().name;
        train += UnderTag(t, "Player") ? 1 : 0;
        obstacles += UnderTag(t, "Enemy") ? 1 : 0;
    }
    EXPECT_GT(train, 0);
    EXPECT_GT(obstacles, 0);
}

// Without the sun's shadows (the default), the train and every obstacle standing on the deck still show a
// soft dark patch under them.
TEST_F(ShadowQuality, TheDefaultGroundsTheTrainAndTheObstaclesWithSoftPatches) {
    RunWith(MyGame::DrawMode::light);
    ASSERT_EQ(engine::RenderWorld::Get().MainLight()->shadows, engine::LightShadows::None);
    int onDeck = 0;
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Enemy")) {
        if (g->transform().position().y > 0.5f || !g->GetComponent<KillsPlayerOnTouch>()) continue;
        ++onDeck;
        engine::Transform* patch = g->transform().Find("GroundShadow");
        ASSERT_NE(patch, nullptr) << g->name;
        EXPECT_NEAR(patch->position().y, 0.16f, 0.05f) << g->name;
    }
    EXPECT_GT(onDeck, 0) << engine::GameObject::FindGameObjectsWithTag("Enemy").size() << " " << lm->DistanceTraveled;
    EXPECT_NE(Runner()->transform().Find("BlobShadow"), nullptr);
}

}  // namespace
}  // namespace sdtest

/*
 * Builds the run's scene once with the left-handed setting off and once with it on, and checks
 * that the pause button sits in the expected half of the canvas, clear of the listed HUD widgets,
 * and takes a tap where it is drawn. Each case stores the setting, loads the scene, then fetches
 * the managers again before it starts the run.
 */
#include "MainSceneFixture.h"
#include "engine/ui/WidgetLocator.h"
#include "state/AccessSettings.h"

namespace sdtest {
namespace {

using LeftHandedHud = MainSceneFixture;

engine::Rect RectOf(engine::GameObject* g) { return engine::ui::RectTransform::Of(*g).worldRect(); }

// The comparisons are strict, so rectangles that share just an edge do not overlap: with x 0 and
// width 10 against x 10, 10 < 0 + 10 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The HUD is laid out when the run's scene is built: each case builds it again with the setting stored.
TEST_F(LeftHandedHud, PauseButtonTakesTheOtherCornerAndNothingCoversIt) {
    const struct Case {
        bool leftHanded;
        bool onTheLeft;
    } cases[] = {{false, true}, {true, false}};
    engine::ScriptedInput::widgetLocator = &engine::ui::WidgetLocator::ScreenCentre;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftHanded ? "left-handed" : "default");
        MyGame::AccessSettings::SetLeftHanded(c.leftHanded);
        ASSERT_TRUE(eng.LoadSceneNow("MainScene"));
        // Until they are fetched again, the fixture's pointers name the objects of the scene
        // loaded before, and StartAtOnce works through lm and gm.
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        hud = GUIManager::Instance();
        StartAtOnce();
        engine::GameObject* pause = hud->pauseButton.get();
        ASSERT_TRUE(pause && pause->activeInHierarchy());

        engine::GameObject* canvas = engine::GameObject::Find("UI/Canvas");
        ASSERT_NE(canvas, nullptr);
        const float canvasWidth = RectOf(canvas).width;
        const engine::Rect p = RectOf(pause);
        // The button's centre decides the side: at x 20 and width 100 on a canvas 1000 wide, 70 <
        // 500 means left.
        EXPECT_EQ(p.x + p.width / 2 < canvasWidth / 2, c.onTheLeft);
        for (const char* name : {"PointsText", "StageCoins", "CoinIcon", "Coins", "HeartsContainer", "DistanceGauge",
                                 "DistanceGauge/PrevName", "DistanceGauge/NextName"}) {
            engine::Transform* t = canvas->transform().Find(name);
            ASSERT_NE(t, nullptr) << name;
            EXPECT_FALSE(Overlap(p, RectOf(&t->gameObject()))) << name;
        }

        // Where it is drawn is where it takes the tap.
        auto at = engine::ui::WidgetLocator::ScreenCentre("PauseButton");
        ASSERT_TRUE(at);
        auto& input = engine::ScriptedInput::Get();
        input.Tap(input.frame(), *at);
        Frames(3);
        EXPECT_EQ(gm->Status, GameStatus::Paused);
    }
}

}  // namespace
}  // namespace sdtest

/*
 * Drives the UI with scripted touches on the fixture's 1080 x 1920 canvas and checks which widget
 * receives each press, drag or hover query. Each test builds widgets around the screen centre
 * (540, 960), queues touches against the input's frame counter, and steps the engine until those
 * frames have played. Results are read from click counters, button state, the event system or a
 * component that logs drag callbacks. Touches must be queued before the step that is to play them.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using PointerRouting = UiFixture;

TEST_F(PointerRouting, ClickGoesToTheTopmostButtonOnly) {
    struct Case {
        const char* name;
        std::function<void(Button& top, Button& bottom)> setup;
        Vec2 at;
        int topClicks, bottomClicks;
    };
    // The top button is 200 wide and spans x 440 to 640, the bottom one is 400 wide and spans 340
    // to 740. So x = 690 hits the bottom button alone, while the centre lies on both.
    const Vec2 centre{540, 960}, besideTop{690, 960};
    // A top button that is not interactable still swallows the tap, so both counts stay 0. Only
    // cases that take it out of the raycast or move it behind let the bottom one click.
    const Case cases[] = {
        {"top above", [](Button&, Button&) {}, centre, 1, 0},
        {"beside the top button", [](Button&, Button&) {}, besideTop, 0, 1},
        {"top not interactable blocks", [](Button& t, Button&) { t.interactable = false; }, centre, 0, 0},
        {"top hidden", [](Button& t, Button&) { t.gameObject().SetActive(false); }, centre, 0, 1},
        {"top's image no raycast target", [](Button& t, Button&) { t.GetComponent<Image>()->raycastTarget = false; },
         centre, 0, 1},
        {"top in a group letting the pointer through",
         [](Button& t, Button&) { t.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, centre, 0, 1},
        {"top in a non-interactable group",
         [](Button& t, Button&) { t.gameObject().AddComponent<CanvasGroup>()->interactable = false; }, centre, 0, 0},
        {"top moved behind", [](Button& t, Button&) { t.transform().SetAsFirstSibling(); }, centre, 0, 1},
    };
    for (const Case& c : cases) {
        Button* bottom = UIFactory::CreateButton("Bottom", root(), {0, 0}, {400, 200});
        Button* top = UIFactory::CreateButton("Top", root(), {0, 0}, {200, 100});
        int topClicks = 0, bottomClicks = 0;
        top->onClick.AddListener([&] { ++topClicks; });
        bottom->onClick.AddListener([&] { ++bottomClicks; });
        c.setup(*top, *bottom);
        TapAt(c.at);
        EXPECT_EQ(topClicks, c.topClicks) << c.name;
        EXPECT_EQ(bottomClicks, c.bottomClicks) << c.name;
        // The listeners hold references to this iteration's counters, so both buttons must be gone
        // before the counters go out of scope and the next pair is built.
        GameObject::DestroyImmediate(&top->gameObject());
        GameObject::DestroyImmediate(&bottom->gameObject());
    }
}

TEST_F(PointerRouting, HigherSortingCanvasIsOnTopWhateverItsPlace) {
    GameObject* front = UIFactory::CreateCanvas("Front", 10);
    Button* frontButton = UIFactory::CreateButton("A", &front->transform(), {0, 0}, {300, 300});
    Button* backButton = UIFactory::CreateButton("B", root(), {0, 0}, {300, 300});  // later, lower order
    int front_ = 0, back = 0;
    frontButton->onClick.AddListener([&] { ++front_; });
    backButton->onClick.AddListener([&] { ++back; });
    TapAt({540, 960});
    EXPECT_EQ(front_, 1);
    EXPECT_EQ(back, 0);
    EXPECT_EQ(EventSystem::Get().RaycastAll({540, 960}).front().gameObject.get(), &frontButton->gameObject());
}

TEST_F(PointerRouting, ReleasingOutsideThePressedButtonIsNoClick) {
    Button* b = UIFactory::CreateButton("B", root(), {0, 0}, {200, 200});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    input.TouchDown(input.frame(), 0, {540, 960});
    // The button covers x 440 to 640 and y 860 to 1060, so the release one frame later at (900,
    // 300) is well outside it.
    input.TouchUp(input.frame() + 1, 0, {900, 300});
    Step(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, PressedButtonShowsThePressedTint) {
    Button* b = UIFactory::CreateButton("B", root(), {0, 0}, {200, 200});
    // Without a fade the tint reaches its final colour within the single step below, so it can be
    // compared exactly.
    b->colors.fadeDuration = 0;
    input.TouchDown(input.frame(), 0, {540, 960});
    Step();
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->colors.pressedColor);
    EXPECT_EQ(b->GetComponent<Image>()->color, Color::White());  // the authored colour is untouched
    input.TouchUp(input.frame(), 0, {540, 960});
    Step(2);
    EXPECT_EQ(b->currentState(), Selectable::State::Normal);
}

// Keeps the callbacks in the order they arrive. The end of a drag adds its delta too, so deltas
// has one entry for each "drag" and one for the "end", but none for "begin".
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> log;
    std::vector<Vec2> deltas;
    Vec2 beginPress{};
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        beginPress = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData& e) override {
        log.push_back("end");
        deltas.push_back(e.delta);
    }
};

TEST_F(PointerRouting, DragBeginsPastTheThresholdAndCarriesDeltas) {
    Image* panel = UIFactory::CreateImage("Panel", root(), {0, 0}, {800, 800});
    auto* probe = panel->gameObject().AddComponent<DragProbe>();
    Button* inside = UIFactory::CreateButton("Inside", &panel->transform(), {0, 0}, {200, 200});
    int clicks = 0;
    inside->onClick.AddListener([&] { ++clicks; });

    int f = input.frame();
    input.TouchDown(f, 0, {540, 960});
    input.TouchMove(f + 1, 0, {545, 960});  // under the 10-pixel threshold
    input.TouchMove(f + 2, 0, {560, 960});
    input.TouchMove(f + 3, 0, {600, 950});
    input.TouchUp(f + 4, 0, {620, 950});
    // Plays frames f and f + 1: the press and a 5-pixel move, which leaves the button pressed and
    // starts no drag. The next step plays f + 2, 20 pixels from the press, where begin and the
    // first drag arrive together.
    Step(2);
    EXPECT_TRUE(probe->log.empty());
    EXPECT_TRUE(inside->isPointerDown());
    Step();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag"}));
    EXPECT_FALSE(inside->isPointerDown());  // the drag took the press away from the button
    Step(3);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // Deltas run from the previous frame's position, not from the press: 560 - 545 = 15, then (600
    // - 560, 950 - 960) = (40, -10), then 620 - 600 = 20 on release.
    EXPECT_EQ(probe->deltas, (std::vector<Vec2>{{15, 0}, {40, -10}, {20, 0}}));
    EXPECT_EQ(probe->beginPress, (Vec2{540, 960}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, PointerOverWidgetIsReported) {
    UIFactory::CreateImage("Pause", root(), {0, 0}, {100, 100});
    // The image covers 490 to 590 by 910 to 1010, so touch 4 is over it and touch 5 is not. The
    // query without an id still answers true with both down.
    input.TouchDown(input.frame(), 4, {540, 960});
    input.TouchDown(input.frame(), 5, {100, 100});
    Step();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject(5));
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
}

}  // namespace

/*
 * Exercises the widgets through the engine's frame loop: scroll view, layout groups, toggles,
 * slider, canvas scaling and text breaking. Most tests build a small hierarchy under the fixture's
 * canvas, step the engine so that layout and input run, and compare positions with values worked
 * out by hand. Some checks come before a step on purpose, to show that a setter takes effect at
 * once. The text tests call the metrics and markup functions directly and need no canvas.
 */
#include <cmath>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// ---- scroll view ----

struct ScrollView : UiFixture {
    // The view is 1000 wide and its content 3000, so x() runs from 0 with the left edges together
    // down to 1000 - 3000 = -2000 with the right edges together.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        // Must come first: root() reads the canvas object that the base set-up creates.
        UiFixture::SetUp();
        Image* view = UIFactory::CreateImage("View", root(), {0, 0}, {1000, 600});
        view->gameObject().AddComponent<RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->vertical = false;
        content =
            &RectTransform::Of(*UIFactory::CreateRect("Content", &view->transform(), {0, 0}, {3000, 600}, {0, 0.5f}));
        // With anchor and pivot both at the left middle, the anchored x is the distance from the
        // view's left edge to the content's left edge.
        content->pivot = {0, 0.5f};
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        Step();
    }
    float x() { return content->anchoredPosition().x; }
};

TEST_F(ScrollView, FlingGlidesOnAndSettlesInsideTheBounds) {
    input.Drag(input.frame(), {900, 960}, {500, 960}, 5);  // 100 pixels a frame to the left
    Step(5);
    // The drag starts at the first move (past the threshold) and the release frame glides already.
    float atRelease = x();
    EXPECT_LT(atRelease, -200);
    EXPECT_GT(atRelease, -300);
    EXPECT_LT(scroll->velocity().x, -1000);

    Step();
    EXPECT_LT(x(), atRelease);
    float lastSpeed = std::fabs(scroll->velocity().x);
    // While gliding, the speed may only fall from frame to frame, with a small tolerance for
    // rounding. After these 150 frames it has to be exactly zero, not just small, or the content
    // would keep creeping in the 30 frames that follow.
    for (int f = 0; f < 150; ++f) {
        Step();
        float speed = std::fabs(scroll->velocity().x);
        EXPECT_LE(speed, lastSpeed + 1e-3f) << "frame " << f;
        lastSpeed = speed;
    }
    EXPECT_EQ(scroll->velocity().x, 0);
    float settled = x();
    Step(30);
    EXPECT_EQ(x(), settled);
    EXPECT_LT(settled, atRelease - 500);
    EXPECT_GE(settled, -2000.01f);
    EXPECT_LE(settled, 0);
}

TEST_F(ScrollView, PulledPastTheEdgeSpringsBack) {
    // The content already rests at its left limit, so pulling right takes it out of bounds at
    // once.
    input.Drag(input.frame(), {300, 960}, {600, 960}, 4);
    Step(3);
    EXPECT_GT(x(), 0);
    EXPECT_LT(x(), 200);  // rubber band: less than the 300 pixels pulled
    Step(60);
    EXPECT_NEAR(x(), 0, 0.5);
    EXPECT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollView, NormalizedPositionAndScrollbarFollowEachOther) {
    GameObject* barObject = UIFactory::CreateRect("Bar", root(), {0, -400}, {1000, 40});
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->handleRect = &RectTransform::Of(*UIFactory::CreateStretched("Handle", &barObject->transform()));
    scroll->SetHorizontalScrollbar(bar);
    // Half of the 2000 pixels of travel puts x at -1000 immediately. The bar picks up its value
    // and its size, 1000 / 3000 of the content, in the step after.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(x(), -1000, 0.01);
    Step();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
    EXPECT_NEAR(bar->size(), 1.0f / 3, 1e-4);
    // In this direction no step is needed: setting the bar moves the content within the call.
    bar->SetValue(1);
    EXPECT_NEAR(x(), -2000, 0.01);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4);
}

// ---- layout ----

using Layout = UiFixture;

TEST_F(Layout, GridPlacesActiveChildrenRowByRow) {
    GameObject* gridObject = UIFactory::CreateRect("Grid", root(), {0, 0}, {1000, 800});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->padding.left = 5;
    grid->padding.top = 7;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) {
        GameObject* c = UIFactory::CreateRect("Cell" + std::to_string(i), &gridObject->transform());
        if (i == 2)
            c->SetActive(false);  // skipped by the layout
        else
            cells.push_back(&RectTransform::Of(*c));
    }
    Step();
    for (size_t i = 0; i < cells.size(); ++i) {
        // The index counts active cells only. With Cell2 off, Cell3 takes index 2 and stands in
        // column 2 of row 0, leaving no gap.
        int col = static_cast<int>(i) % 3, row = static_cast<int>(i) / 3;
        Rect r = cells[i]->worldRect();
        // The grid's top-left corner is at (40, 1360) in canvas space.
        EXPECT_FLOAT_EQ(r.x, 40 + 5 + 110.0f * static_cast<float>(col)) << i;
        EXPECT_FLOAT_EQ(r.y + r.height, 1360 - 7 - 70.0f * static_cast<float>(row)) << i;
        EXPECT_FLOAT_EQ(r.width, 100);
        EXPECT_FLOAT_EQ(r.height, 50);
    }
    auto* fitter = gridObject->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Step();
    // Five active cells in three columns need two rows. Each size is padding plus cells with their
    // spacing, less the one gap after the last cell: 5 + 330 - 10 = 325 wide and 7 + 140 - 20 =
    // 127 high.
    EXPECT_EQ(RectTransform::Of(*gridObject).size(), (Vec2{5 + 3 * 110 - 10, 7 + 2 * 70 - 20}));
}

TEST_F(Layout, OneRowGridGrowsWithItsPages) {
    GameObject* pages = UIFactory::CreateRect("Pages", root(), {0, 0}, {600, 400});
    auto* grid = pages->AddComponent<GridLayoutGroup>();
    grid->cellSize = {600, 400};
    grid->spacing = {40, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    auto* fitter = pages->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) UIFactory::CreateRect("Page", &pages->transform());
    Step();
    // Five pages of 600 with four gaps of 40 make 3160. The page at index 3 starts at 3 x 640 =
    // 1920, and its middle is 300 further on, measured from the left edge of the parent.
    EXPECT_FLOAT_EQ(RectTransform::Of(*pages).size().x, 5 * 640 - 40);
    EXPECT_FLOAT_EQ(RectTransform::Of(pages->transform().GetChild(3)->gameObject()).anchoredPosition().x,
                    3 * 640 + 300);
}

TEST_F(Layout, AnchoredPositionHoldsWhenTheParentResizesAndDirectWritesCount) {
    GameObject* panel = UIFactory::CreateRect("Panel", root(), {0, 0}, {400, 400});
    GameObject* corner = UIFactory::CreateRect("Corner", &panel->transform(), {-10, -10}, {50, 50}, {1, 1});
    auto& c = RectTransform::Of(*corner);
    // The parent's top right corner is 200 from its middle on both axes, so an offset of -10 gives
    // 190. Widening the parent to 600 moves that corner to 300, hence 290 for x while y stays.
    EXPECT_EQ(c.transform().localPosition, (Vec3{190, 190, 0}));
    RectTransform::Of(*panel).sizeDelta = {600, 400};
    Step();
    EXPECT_EQ(c.anchoredPosition(), (Vec2{-10, -10}));
    EXPECT_EQ(c.transform().localPosition, (Vec3{290, 190, 0}));
    c.transform().localPosition = {0, 0, 0};  // as a tween or a builder would
    // Read before any step: the offset is derived from the position just written, 0 - 300 and 0 -
    // 200. The step after must keep that position instead of restoring the old offset.
    EXPECT_EQ(c.anchoredPosition(), (Vec2{-300, -200}));
    Step();
    EXPECT_EQ(c.transform().localPosition, (Vec3{0, 0, 0}));
}

// ---- toggles ----

using Toggles = UiFixture;

TEST_F(Toggles, GroupKeepsExactlyOneOn) {
    GameObject* groupObject = UIFactory::CreateRect("Dots", root());
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::vector<bool>> changes(3);
    for (int i = 0; i < 3; ++i) {
        Image* img = UIFactory::CreateImage("Dot", &groupObject->transform(),
                                            {-300.0f + 300.0f * static_cast<float>(i), 0}, {100, 100});
        auto* toggle = img->gameObject().AddComponent<Toggle>();
        toggle->SetGroup(group);
        // The index is captured by value because the loop variable changes, and changes has its
        // three entries from the start, so the reference stays good.
        toggle->onValueChanged.AddListener([&changes, i](bool on) { changes[static_cast<size_t>(i)].push_back(on); });
        t.push_back(toggle);
    }
    Step();  // the group turns its first toggle on
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    t[1]->SetIsOn(true);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(changes[0], (std::vector<bool>{true, false}));
    EXPECT_EQ(changes[1], (std::vector<bool>{true}));

    // The refused switch-off must also stay silent, so the log for this toggle does not grow.
    t[1]->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(changes[1], (std::vector<bool>{true}));

    TapAt({540 + 300, 960});
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[2]}));

    // With this set, tapping the toggle that is on turns it off, which the group refused before.
    group->allowSwitchOff = true;
    TapAt({540 + 300, 960});
    EXPECT_FALSE(group->AnyTogglesOn());
}

// ---- slider ----

using Sliders = UiFixture;

TEST_F(Sliders, ValueStaysInRangeDrivesTheFillAndFollowsThePointer) {
    GameObject* gauge = UIFactory::CreateRect("Gauge", root(), {0, 0}, {1000, 40});
    gauge->AddComponent<Image>();  // the track the pointer presses
    auto* slider = gauge->AddComponent<Slider>();
    GameObject* area = UIFactory::CreateStretched("Fill Area", &gauge->transform());
    slider->fillRect = &RectTransform::Of(*UIFactory::CreateStretched("Fill", &area->transform()));
    slider->fillRect->gameObject().AddComponent<Image>();
    // The range is widened before the listener is added and before any value is set, so 150 is
    // clamped to 100 and the log holds only the later changes.
    slider->SetMaxValue(100);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->SetValue(150);
    EXPECT_EQ(slider->value(), 100);
    slider->SetValue(25);
    // The fill is driven through its anchor, which moves within SetValue. Its width, a quarter of
    // 1000, is checked after a step.
    EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    Step();
    EXPECT_FLOAT_EQ(slider->fillRect->worldRect().width, 250);

    TapAt({40 + 750, 960});  // three quarters along
    EXPECT_NEAR(slider->value(), 75, 1e-3);
    // One entry each for 100, 25 and the tap: a press and release at the same point report a
    // single change.
    EXPECT_EQ(changes.size(), 3u);

    slider->interactable = false;  // a gauge: the pointer leaves it alone
    TapAt({40 + 100, 960});
    EXPECT_NEAR(slider->value(), 75, 1e-3);
}

// ---- canvas scaling ----

struct CanvasScaling : UiFixture {};

TEST_F(CanvasScaling, ScreenAndCanvasPointsConvertAtEverySize) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    // With match 0 the scale follows the width, 540 / 1080 = 0.5. With match 1 it follows the
    // height, 720 / 1920 = 0.375, and the canvas becomes 1280 / 0.375, about 3413 wide.
    const Case cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1080, 2400, 0, 1, {1080, 2400}},  // a taller phone: more room at top and bottom
        {1280, 720, 1, 0.375f, {1280 / 0.375f, 1920}},
    };
    Button* corner = UIFactory::CreateButton("Corner", root(), {-20, -20}, {200, 100}, {}, {1, 1});
    // With the pivot in the same corner as the anchor, the offset of -20 is the gap between the
    // button's top right corner and the canvas's, whatever the screen size.
    RectTransform::Of(corner->gameObject()).pivot = {1, 1};
    int clicks = 0;
    corner->onClick.AddListener([&] { ++clicks; });
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        Step();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 1e-2) << c.w << "x" << c.h;
        Vec2 screen{static_cast<float>(c.w) * 0.25f, static_cast<float>(c.h) * 0.75f};
        EXPECT_EQ(canvas->CanvasToScreen(canvas->ScreenToCanvas(screen)), screen);
        Rect r = RectTransform::Of(corner->gameObject()).worldRect();
        EXPECT_NEAR(r.x + r.width, canvas->size().x - 20, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y + r.height, canvas->size().y - 20, 1e-2) << c.w << "x" << c.h;
        // Tap the button's middle, given in screen pixels.
        int before = clicks;
        // The rectangle is in canvas units but taps are in screen pixels, so the point has to be
        // converted, or it would miss at scales other than 1.
        TapAt(canvas->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2}));
        EXPECT_EQ(clicks, before + 1) << c.w << "x" << c.h;
    }
}

// ---- text ----

TEST(TextLayout, LinesBreakAtNewlinesAndBetweenWordsOrWideCharacters) {
    // A width of 0 means no wrapping. "Hello world" measures 27.5 + 2.8 + 27.5 = 57.8 and breaks
    // at 40, where the space is dropped. A word too long for a line is cut: five letters take 27.5
    // of 30, and a sixth would make 33.
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Headless metrics at size 10: 5.5 per narrow character, 2.8 per space, 10 per wide one.
    const Case cases[] = {
        {"Hello world", 0, {"Hello world"}},
        {"Hello world", 40, {"Hello", "world"}},
        {"SPEED UP !\nGO", 200, {"SPEED UP !", "GO"}},
        {"濃霧注意報！", 35, {"濃霧注", "意報！"}},
        {"Supercalifragilistic", 30, {"Super", "calif", "ragil", "istic"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextMetrics::Lines(c.text, 10, c.width), c.lines) << c.text;
}

TEST(TextLayout, RichTextMarkupIsNotShown) {
    auto runs = RichText::ParseMarkup("Nice <color=#FF0000>Safe</color>!<br><b>x</b> <wave>");
    // The bold "x" is at index 3, so the "!" and the line break after it share one run. The
    // unknown tag at the end is kept as plain text.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "Safe");
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, " <wave>");
    std::string shown;
    for (auto& r : RichText::ParseMarkup("Nice <color=#FF0000>Safe</color>!")) shown += r.text;
    EXPECT_EQ(shown, "Nice Safe!");
}

}  // namespace

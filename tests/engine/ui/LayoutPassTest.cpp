#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Where the layout put one rectangle: what its transform and its size fields hold after the frame.
struct Placement {
    std::string name;
    Vec3 localPosition;
    Vec2 sizeDelta, anchorMin, anchorMax;
    bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << p.name << " at (" << p.localPosition.x << ", " << p.localPosition.y << ") size (" << p.sizeDelta.x
              << ", " << p.sizeDelta.y << ")";
}

// A screen like the menus to come, in a world of its own: a list that sizes itself to its rows, rows
// that size themselves to their texts, a panel with a stretched child and a corner badge, a grid of
// cells, a plain label.
struct MenuScreen {
    Engine eng;
    GameObject* canvasObject = nullptr;
    GameObject* list = nullptr;
    std::vector<Text*> rows;
    GameObject* panel = nullptr;
    GameObject* grid = nullptr;
    Text* label = nullptr;
    int measures = 0;

    MenuScreen() {
        Screen::Reset();
        // Counts every width the layout asks for, with the headless widths.
        TextMetrics::SetMeasurer(
            [this](std::string_view s, float size, const std::string&, FontStyle) {
                ++measures;
                return TextMetrics::ApproximateWidth(s, size);
            },
            [](float size, const std::string&) { return size * 1.2f; });
        canvasObject = UIFactory::CreateCanvas("Canvas");
        Transform* root = &canvasObject->transform();

        list = UIFactory::CreateRect("List", root, {0, 400}, {600, 100}, {0.5f, 1});
        RectTransform::Of(*list).pivot = {0.5f, 1};
        auto* column = list->AddComponent<VerticalLayoutGroup>();
        column->spacing = 10;
        column->padding = {20, 20, 30, 30};
        column->childControlHeight = true;
        column->childForceExpandHeight = false;
        auto* fit = list->AddComponent<ContentSizeFitter>();
        fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (const char* s : {"Tokyo", "Shinagawa station, the second stop of the line", "Shin-Yokohama"})
            rows.push_back(UIFactory::CreateText(std::string("Row ") + s, &list->transform(), s, 40, {}, {560, 10}));

        panel = UIFactory::CreateRect("Panel", root, {0, -200}, {400, 300});
        UIFactory::CreateStretched("Fill", &panel->transform())->AddComponent<Image>();
        UIFactory::CreateRect("Badge", &panel->transform(), {-10, -10}, {50, 50}, {1, 1});

        grid = UIFactory::CreateRect("Grid", root, {0, -600}, {700, 400});
        auto* cells = grid->AddComponent<GridLayoutGroup>();
        cells->cellSize = {150, 100};
        cells->spacing = {10, 10};
        for (int i = 0; i < 7; ++i)
            UIFactory::CreateImage("Cell " + std::to_string(i), &grid->transform(), {}, {100, 100});

        label = UIFactory::CreateText("Label", root, "0", 64, {0, 800}, {400, 100});
        eng.Run(2);
    }
    ~MenuScreen() {
        TextMetrics::ResetMeasurer();
        Screen::Reset();
    }

    void Step(int frames = 1) { eng.Run(frames); }
    const LayoutStats& stats() { return UISystem::Get().layoutStats(); }

    std::vector<Placement> Placements() {
        std::vector<Placement> out;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            if (auto* r = t.gameObject().GetComponent<RectTransform>())
                out.push_back({t.gameObject().name, t.localPosition, r->sizeDelta, r->anchorMin, r->anchorMax});
            for (Transform* c : t.children()) walk(*c);
        };
        walk(canvasObject->transform());
        return out;
    }
    // What laying out everything from scratch, as often as it takes to settle, gives.
    std::vector<Placement> FullLayout() {
        for (int i = 0; i < 3; ++i) UISystem::ForceLayout(*canvasObject);
        return Placements();
    }
};

TEST(LayoutPass, ASteadyFrameLaysOutAndMeasuresNothing) {
    MenuScreen f;
    f.Step();
    f.measures = 0;
    f.Step();
    EXPECT_EQ(f.stats().rectsThisFrame, 0);
    EXPECT_EQ(f.measures, 0);
    // Reading positions does not count as a change either.
    (void)RectTransform::Of(*f.panel).worldRect();
    f.Step();
    EXPECT_EQ(f.stats().rectsThisFrame, 0);
}

TEST(LayoutPass, AChangeIsLaidOutInTheFrameItIsMade) {
    struct Case {
        const char* what;
        std::function<void(MenuScreen&)> change;
        bool shows = true;  // false: the layout undoes it
    };
    const Case cases[] = {
        {"text that wraps onto more lines",
         [](MenuScreen& f) { f.rows[0]->SetText("Tokyo, the first station: trains leave every few minutes"); }},
        {"font size", [](MenuScreen& f) { f.rows[1]->fontSize = 60; }},
        {"a row switched off", [](MenuScreen& f) { f.rows[1]->gameObject().SetActive(false); }},
        {"a row added",
         [](MenuScreen& f) { UIFactory::CreateText("Row new", &f.list->transform(), "Odawara", 40, {}, {560, 10}); }},
        {"a row destroyed at once", [](MenuScreen& f) { GameObject::DestroyImmediate(&f.rows[2]->gameObject()); }},
        {"rows reordered", [](MenuScreen& f) { f.rows[2]->transform().SetAsFirstSibling(); }},
        {"group spacing", [](MenuScreen& f) { f.list->GetComponent<VerticalLayoutGroup>()->spacing = 40; }},
        {"panel resized", [](MenuScreen& f) { RectTransform::Of(*f.panel).sizeDelta = {600, 200}; }},
        {"panel anchors", [](MenuScreen& f) { RectTransform::Of(*f.panel).SetAnchors({0, 0}, {0, 0}); }},
        {"panel pivot", [](MenuScreen& f) { RectTransform::Of(*f.panel).pivot = {0, 0}; }},
        {"a grid cell moved by hand", [](MenuScreen& f) { f.grid->transform().GetChild(3)->localPosition = {1, 2, 0}; },
         false},
        {"grid cell size", [](MenuScreen& f) { f.grid->GetComponent<GridLayoutGroup>()->cellSize = {200, 80}; }},
        {"grid disabled, then a cell added",
         [](MenuScreen& f) {
             f.grid->GetComponent<GridLayoutGroup>()->SetEnabled(false);
             UIFactory::CreateImage("Cell late", &f.grid->transform(), {5, 5}, {20, 20});
         }},
        {"fitter removed, then a row grows",
         [](MenuScreen& f) {
             GameObject::DestroyImmediate(f.list->GetComponent<ContentSizeFitter>());
             f.rows[0]->fontSize = 80;
         }},
        {"panel moved under the list",
         [](MenuScreen& f) { f.panel->transform().SetParent(&f.list->transform(), false); }},
        {"screen size", [](MenuScreen&) { Screen::SetResolution(1080, 2400); }},
    };
    for (const Case& c : cases) {
        MenuScreen f;
        const auto before = f.Placements();
        c.change(f);
        f.Step();
        const auto laidOut = f.Placements();
        if (c.shows)
            EXPECT_NE(laidOut, before) << c.what << ": the change shows";
        else
            EXPECT_EQ(laidOut, before) << c.what << ": the layout undoes it";
        EXPECT_EQ(laidOut, f.FullLayout()) << c.what;
    }
}

TEST(LayoutPass, OnlyWhatDependsOnAChangeIsLaidOutAgain) {
    MenuScreen f;
    // The label's text sizes nothing: its rectangle is fixed.
    f.label->SetText("12345");
    f.Step();
    EXPECT_EQ(f.stats().rectsThisFrame, 0);
    // A row's text sizes the list: the list and its rows are laid out again, nothing else.
    f.rows[0]->SetText("Tokyo and beyond, on and on, far past the end of the line");
    f.Step();
    EXPECT_GE(f.stats().rectsThisFrame, 4);
    EXPECT_EQ(f.stats().rectsThisFrame % 4, 0) << "whole passes over the list and its three rows";
    // A position written by hand is taken in, without moving anything else.
    f.panel->transform().localPosition.x += 5;
    f.Step();
    EXPECT_EQ(f.stats().rectsThisFrame, 1);
    EXPECT_FLOAT_EQ(RectTransform::Of(*f.panel).anchoredPosition().x, 5);
}

TEST(LayoutPass, ARectangleSwitchedBackOnShowsWhatChangedWhileItWasOff) {
    MenuScreen f;
    f.panel->SetActive(false);
    f.Step();
    RectTransform::Of(*f.panel).sizeDelta = {800, 600};
    f.Step();
    f.panel->SetActive(true);
    f.Step();
    EXPECT_EQ(f.panel->transform().Find("Badge")->localPosition, (Vec3{390, 290, 0}));
    EXPECT_EQ(f.Placements(), f.FullLayout());
}

// A component that runs an action in its Update, once.
struct OnUpdate : Component {
    std::function<void()> action;
    void Update() override {
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

using Canvases = UiFixture;

TEST_F(Canvases, MadeOrDestroyedInTheMiddleOfAFrameAreHandled) {
    auto* runner = GameObject::Create("Runner")->AddComponent<OnUpdate>();
    GameObject* popup = nullptr;
    Button* ok = nullptr;
    int clicks = 0;
    runner->action = [&] {
        popup = UIFactory::CreateCanvas("Popup", 5);
        ok = UIFactory::CreateButton("OK", &popup->transform(), {0, -300}, {400, 200}, "OK");
        ok->onClick.AddListener([&] { ++clicks; });
    };
    Step();
    ASSERT_TRUE(popup);
    const auto& roots = UISystem::Get().RootCanvases();
    EXPECT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots.back(), popup->GetComponent<Canvas>());
    // Laid out in the frame it was made: the button stands where its anchored position says.
    EXPECT_EQ(ok->transform().localPosition, (Vec3{0, -300, 0}));
    TapAt({540, 660});
    EXPECT_EQ(clicks, 1);

    runner->action = [&] { GameObject::DestroyImmediate(popup); };
    Step();
    EXPECT_EQ(UISystem::Get().RootCanvases().size(), 1u);
    EXPECT_EQ(UISystem::Get().Raycast({540, 660}).size(), 0u);
    TapAt({540, 660});
    EXPECT_EQ(clicks, 1);

    // One destroyed at the end of the frame, with another made in its place in the same frame.
    GameObject* second = UIFactory::CreateCanvas("Second", 5);
    Step();
    runner->action = [&] {
        GameObject::Destroy(second);
        popup = UIFactory::CreateCanvas("Third", 6);
        UIFactory::CreateImage("Cover", &popup->transform(), {0, 0}, {2000, 3000});
    };
    Step();
    ASSERT_EQ(UISystem::Get().RootCanvases().size(), 2u);
    EXPECT_EQ(UISystem::Get().RootCanvases().back(), popup->GetComponent<Canvas>());
    EXPECT_EQ(UISystem::Get().Raycast({540, 960}).front().gameObject.get()->name, "Cover");

    // Switched off and on: leaves the list and comes back in its place.
    popup->GetComponent<Canvas>()->SetEnabled(false);
    Step();
    EXPECT_EQ(UISystem::Get().RootCanvases().size(), 1u);
    popup->GetComponent<Canvas>()->SetEnabled(true);
    Step();
    EXPECT_EQ(UISystem::Get().RootCanvases().back(), popup->GetComponent<Canvas>());
}

TEST_F(Canvases, APressMeetsWhatAGroupPlacedSinceTheLastFrame) {
    // A menu switched on between frames: its buttons are placed by their group before the tap lands.
    GameObject* menu = UIFactory::CreateRect("Menu", root(), {0, 0}, {600, 800});
    auto* column = menu->AddComponent<VerticalLayoutGroup>();
    column->spacing = 20;
    column->childControlHeight = false;
    menu->SetActive(false);
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        Button* b = UIFactory::CreateButton("Item" + std::to_string(i), &menu->transform(), {}, {600, 200});
        if (i == 2) b->onClick.AddListener([&] { ++clicks; });
    }
    Step();
    menu->SetActive(true);
    // The third button's middle: 2 x 220 below the menu's top edge (1360), half a button more.
    TapAt({540, 1360 - 440 - 100});
    EXPECT_EQ(clicks, 1);
}

TEST(UIRegistryTest, ListsTheUIComponentsOfEachObjectAsTheyComeAndGo) {
    Engine eng;
    GameObject* canvas = UIFactory::CreateCanvas("Canvas");
    Text* label = UIFactory::CreateText("Label", &canvas->transform(), "0", 40, {}, {100, 50});
    GameObject* plate = GameObject::Create("Plate");
    Image* back = plate->AddComponent<Image>();
    Text* name = plate->AddComponent<Text>();
    UIRegistry& registry = *UIRegistry::Current();

    const UIObject* u = registry.Find(label->gameObject());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->text, label);
    EXPECT_EQ(u->rect, label->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(registry.Find(*plate)->graphics, (std::vector<Graphic*>{back, name}));
    EXPECT_EQ(registry.graphics(), (std::vector<Graphic*>{label, back, name}));
    EXPECT_EQ(registry.CanvasAt(canvas->transform()), canvas->GetComponent<Canvas>());
    EXPECT_EQ(registry.CanvasAt(plate->transform()), nullptr);
    EXPECT_EQ(registry.Find(*GameObject::Create("Empty")), nullptr);

    GameObject::DestroyImmediate(back);
    EXPECT_EQ(registry.Find(*plate)->graphics, (std::vector<Graphic*>{name}));
    EXPECT_EQ(registry.Find(*plate)->text, name);
    GameObject::Destroy(plate);
    eng.Run(1);
    EXPECT_EQ(registry.graphics(), (std::vector<Graphic*>{label}));
    GameObject::DestroyImmediate(canvas);
    EXPECT_TRUE(registry.graphics().empty());
    EXPECT_TRUE(registry.canvases().empty());
}

// The renderer draws these each frame from the registry's list, which is worked out again only after a
// change: every kind of change must reach it, and the order stays the order the graphics were made in.
TEST(UIRegistryTest, KeepsTheGraphicsStandingInTheWorldAsTheyAreSwitchedMovedAndDestroyed) {
    Engine eng;
    GameObject* canvas = UIFactory::CreateCanvas("Canvas");
    UIFactory::CreateText("OnCanvas", &canvas->transform(), "0", 40, {}, {100, 50});
    auto plate = [](const char* name) {
        return UIFactory::CreateText(name, nullptr, name, 40, {}, {100, 50});
    };
    Text* a = plate("A");
    Text* b = plate("B");
    Text* c = plate("C");
    UIRegistry& registry = *UIRegistry::Current();
    using List = std::vector<Graphic*>;
    EXPECT_EQ(registry.worldGraphics(), (List{a, b, c}));

    b->SetEnabled(false);
    c->gameObject().SetActive(false);
    EXPECT_EQ(registry.worldGraphics(), (List{a}));
    c->gameObject().SetActive(true);
    b->SetEnabled(true);  // switched back on last, listed where it was made
    EXPECT_EQ(registry.worldGraphics(), (List{a, b, c}));

    a->transform().SetParent(&canvas->transform());
    EXPECT_EQ(registry.worldGraphics(), (List{b, c}));
    a->transform().SetParent(nullptr);
    EXPECT_EQ(registry.worldGraphics(), (List{a, b, c}));
    c->gameObject().AddComponent<Canvas>();  // a canvas of its own: drawn with the canvases
    EXPECT_EQ(registry.worldGraphics(), (List{a, b}));

    // Gone in the middle of a frame, and at its end.
    GameObject::DestroyImmediate(&a->gameObject());
    EXPECT_EQ(registry.worldGraphics(), (List{b}));
    GameObject::Destroy(&b->gameObject());
    eng.Run(1);
    EXPECT_TRUE(registry.worldGraphics().empty());
}

}  // namespace

// The results panel (the title's OtherUI): the high score, the score history under two tabs, and the ranking.
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "menus/PanelResultManager.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

// Builds the card from the top down: the high score band at y 640, the tabs at 450, the column
// heads at 352, the scrolling list from 320 downwards and the two buttons at -690. The history
// rows are not made here; PanelResultManager receives the container and the row template for them.
void BuildResultsPanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* panel = Backdrop("OtherUI", canvas);
    title.OtherUI = panel;
    auto* card = Rounded("PanelResult", &panel->transform(), {0, -20}, {1000, 1620}, kPaper);
    engine::Transform* c = &card->transform();

    auto* upper = Rounded("UpperPanel", c, {0, 640}, {940, 250}, kPurple);
    upper->raycastTarget = false;
    Label("HighScoreTitle", &upper->transform(), "ハイスコア", "HIGH SCORE", 60, {0, 62}, {880, 80}, Color::White());
    auto* high = Label("HighScore", &upper->transform(), "0", "", 120, {0, -40}, {880, 140}, Color::White());
    high->fontStyle = ui::FontStyle::Bold;

    auto* manager = card->gameObject().AddComponent<MyGame::PanelResultManager>();
    manager->panelResult = &card->gameObject();
    // The listeners below hold this reference, not the raw pointer, and check it on each tap, so a
    // tap does nothing once the manager is gone.
    engine::Ref<MyGame::PanelResultManager> ref(manager);
    struct Tab {
        const char* name;
        const char* japanese;
        const char* english;
        float x;
        int index;
    };
    // Both tabs are built alike and given to the manager, index 1 as tab1 and index 2 as tab2,
    // before the second is hidden. The manager therefore still has an object for each.
    for (const Tab& t : {Tab{"Tab1", "スコア", "SCORES", -235, 1}, Tab{"Tab2", "Bモード", "MODE B", 235, 2}}) {
        auto* tab = Rounded(t.name, c, {t.x, 450}, {460, 120}, Color::White());
        auto* button = tab->gameObject().AddComponent<ui::Button>();
        // Copied because t refers to an element of the loop's temporary list, which is gone by the
        // time a tap runs the listener.
        const int index = t.index;
        button->onClick.AddListener([ref, index] {
            if (auto* m = ref.get()) m->OnTabClick(index);
        });
        Label("Text", &tab->transform(), t.japanese, t.english, 64, {0, 8}, {440, 90}, kInk)->fontStyle =
            ui::FontStyle::Bold;
        auto* bar = ui::UIFactory::CreateImage("UnderBar", &tab->transform(), {0, -48}, {400, 14}, kPurple);
        bar->raycastTarget = false;
        (t.index == 1 ? manager->tab1 : manager->tab2) = &tab->gameObject();
    }
    // The second tab's table is always empty: an empty tab only puzzles, so the scores tab stands alone,
    // across the card.
    if (engine::GameObject* second = manager->tab2.get()) second->SetActive(false);
    // The first tab was made 460 wide at x -235 for a pair. Alone it becomes 940 wide at x 0, and
    // its bar and text, found by the names given in the loop, are widened separately because they
    // have fixed sizes.
    if (engine::GameObject* first = manager->tab1.get()) {
        auto& rt = ui::RectTransform::Of(*first);
        rt.sizeDelta = {940, 120};
        rt.SetAnchoredPosition({0, 450});
        if (engine::Transform* bar = first->transform().Find("UnderBar"))
            ui::RectTransform::Of(bar->gameObject()).sizeDelta = {880, 14};
        if (engine::Transform* text = first->transform().Find("Text"))
            ui::RectTransform::Of(text->gameObject()).sizeDelta = {900, 90};
    }

    // Column heads over the row cells of the score row template.
    auto* header = ui::UIFactory::CreateRect("Columns", c, {0, 352}, {860, 60});
    // Each tuple holds name, both captions, centre x, width and alignment. The score column covers
    // -220 to 100 and the date column 115 to 415, so they stay apart inside the 860 wide header.
    for (auto [name, ja, en, x, w, a] :
         {std::tuple{"ColNo", "順位", "No.", -360.0f, 110.0f, ui::TextAnchor::MiddleCenter},
          std::tuple{"ColScore", "スコア", "SCORE", -60.0f, 320.0f, ui::TextAnchor::MiddleRight},
          std::tuple{"ColDate", "日付", "DATE", 265.0f, 300.0f, ui::TextAnchor::MiddleRight}})
        Label(name, &header->transform(), ja, en, 44, {x, 0}, {w, 56}, kInk)->alignment = a;

    auto* view = ui::UIFactory::CreateImage("Viewport", c, {0, 320}, {900, 880}, Color{0, 0, 0, 0});
    auto& viewRect = ui::RectTransform::Of(view->gameObject());
    // With the pivot on the top edge, y 320 is where the list begins, and its 880 units end at
    // -560, clear of the buttons, whose tops are at -615. The position is set again after the
    // pivot because it is measured to the pivot.
    viewRect.pivot = {0.5f, 1};
    viewRect.SetAnchoredPosition({0, 320});
    view->gameObject().AddComponent<ui::RectMask2D>();
    auto* rows = ui::UIFactory::CreateRect("Contents", &view->transform(), {}, {900, 0}, {0.5f, 1});
    auto& rowsRect = ui::RectTransform::Of(*rows);
    // Pinned by its top edge, so the list grows downwards as the fitter raises its height from 0
    // to fit the rows.
    rowsRect.pivot = {0.5f, 1};
    rowsRect.SetAnchoredPosition({0, 0});
    auto* stack = rows->AddComponent<ui::VerticalLayoutGroup>();
    stack->spacing = 10;
    stack->padding = {20, 20, 10, 10};
    stack->childAlignment = ui::TextAnchor::UpperCenter;
    // Without forced expansion, spare room is not shared out among the rows, so a short history
    // stays packed at the top.
    stack->childForceExpandWidth = false;
    stack->childForceExpandHeight = false;
    rows->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->content = &rowsRect;
    scroll->viewport = &viewRect;
    scroll->horizontal = false;
    manager->contents = rows;
    manager->itemTemplate = kScoreRowTemplate;

    auto* ranking =
        MakeButton("RankingButton", c, {-230, -690}, {440, 150}, "ランキング", "RANKING", {.fill = kOrange});
    ranking->onClick.AddListener([ref] {
        if (auto* m = ref.get()) m->OnRankingDsp();
    });
    auto* close = MakeButton("ResultsCloseButton", c, {230, -690}, {440, 150}, "とじる", "CLOSE", {.fill = kNavy});
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideOtherUI();
    }));
}

}  // namespace scenes::title

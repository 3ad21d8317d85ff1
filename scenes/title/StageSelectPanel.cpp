// The stage select panel: the list of stations as plates on a zig-zag, in a scroll view, with "OK" (start from
// the picked station) and "back" (keep the current one).
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "menus/StageListManager.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

// Builds the panel from a bare backdrop and its own card, since the list needs nearly the full
// width. Viewport, content, layout and scroll are nested in that order; the plates themselves are
// left to StageListManager.
void BuildStageSelectPanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* panel = Backdrop("stageSelectUI", canvas);
    title.stageSelectUI = panel;
    auto* card = Rounded("Card", &panel->transform(), {0, -30}, {1070, 1640}, kPaper);
    auto* band = Rounded("TitleBand", &card->transform(), {0, 730}, {1030, 140}, kBlue);
    band->raycastTarget = false;
    Label("Title", &band->transform(), "出発する駅をえらぶ", "CHOOSE YOUR STATION", 72, {}, {980, 120}, Color::White())
        ->fontStyle = ui::FontStyle::Bold;

    // The viewport's origin is its top edge: the list scrolls the picked plate to 600 below it.
    auto* view = ui::UIFactory::CreateImage("Viewport", &card->transform(), {0, 650}, {1060, 1260},
                                            Color{0.86f, 0.9f, 0.96f, 1}, {0.5f, 0.5f});
    auto& viewRect = ui::RectTransform::Of(view->gameObject());
    // The viewport is created around its centre, so the pivot is moved to the top edge and the
    // position set again afterwards. It then reaches from 650 down to 650 - 1260 = -610, just
    // above the buttons, whose upper edge is at -625.
    viewRect.pivot = {0.5f, 1};
    viewRect.SetAnchoredPosition({0, 650});
    // Clips the plates to the viewport; without it the list would draw over the title band and the
    // buttons.
    view->gameObject().AddComponent<ui::RectMask2D>();

    // Starts with no height and hangs from the viewport's top edge, so it grows downwards as
    // plates are added.
    auto* content = ui::UIFactory::CreateRect("StageContent", &view->transform(), {}, {1060, 0}, {0.5f, 1});
    content->tag = "StageContent";
    auto& contentRect = ui::RectTransform::Of(*content);
    contentRect.pivot = {0.5f, 1};
    contentRect.SetAnchoredPosition({0, 0});
    auto* stack = content->AddComponent<ui::VerticalLayoutGroup>();
    stack->spacing = 18;
    stack->padding = {10, 10, 40, 40};
    stack->childAlignment = ui::TextAnchor::UpperCenter;
    // With both expansions off, the group does not stretch the plates to fill spare room; they
    // stay centred at the top.
    stack->childForceExpandWidth = false;
    stack->childForceExpandHeight = false;
    // Sets the content's height from what the layout group asks for. The scroll range depends on
    // that height, which would otherwise stay at 0.
    content->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* list = content->AddComponent<StageListManager>();
    list->contents = content;
    // The manager gets the name of a template, not an object. RegisterTitleTemplates registers the
    // builder under the same constant, so the two cannot drift apart.
    list->itemTemplate = kStageListItemTemplate;

    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->content = &contentRect;
    scroll->viewport = &viewRect;
    scroll->horizontal = false;

    auto* back =
        MakeButton("StageBackButton", &card->transform(), {-250, -700}, {440, 150}, "もどる", "BACK", {.fill = kGrey});
    // Both buttons close the panel through the same method; the flag alone tells it whether to
    // take the picked station (true) or keep the current one (false).
    back->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideStageSelectUI(false);
    }));
    auto* ok = MakeButton("StageOkButton", &card->transform(), {250, -700}, {440, 150}, "決定", "OK", {.fill = kGreen});
    ok->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.HideStageSelectUI(true);
    }));
}

}  // namespace scenes::title

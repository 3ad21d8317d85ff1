// The title logo: the game's name on a plaque in the line's livery, with the route under it. The plaque is also
// the hidden control of the debug panel.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;

void BuildTitleLogo(engine::Transform* canvas, Pomral::TitleUIManager& title) {
    auto* root = ui::UIFactory::CreateRect("TitleLogo", canvas, {0, -330}, {900, 250}, {0.5f, 1});
    title.title = root;
    auto* shadow = Rounded("Shadow", &root->transform(), {0, -10}, {880, 236}, Color{0, 0, 0, 0.3f});
    shadow->raycastTarget = false;
    auto* plaque = Rounded("Plaque", &root->transform(), {}, {880, 236}, kNavy);
    auto* stripe = ui::UIFactory::CreateImage("Stripe", &plaque->transform(), {0, -42}, {840, 12}, kGold);
    stripe->raycastTarget = false;
    auto* stripe2 = ui::UIFactory::CreateImage("Stripe2", &plaque->transform(), {0, -60}, {840, 6}, kBlue);
    stripe2->raycastTarget = false;
    auto* name = Label("Name", &plaque->transform(), "STATION DASH", "", 116, {0, 34}, {840, 130}, Color::White());
    name->fontStyle = ui::FontStyle::BoldItalic;
    auto* route =
        Label("Route", &plaque->transform(), "東京 ▶ 新大阪", "TOKYO ▶ SHIN-OSAKA", 50, {0, -88}, {840, 56}, kGold);
    route->fontStyle = ui::FontStyle::Bold;

    // Ten presses open the debug panel, when the remote settings allow it; it looks like no button at all.
    auto* hidden = root->AddComponent<ui::Button>();
    hidden->transition = ui::Selectable::Transition::None;
    hidden->onClick.AddListener(Call(title, [](Pomral::TitleUIManager& t) { t.ShowDebugUI(); }));
}

}  // namespace scenes::title

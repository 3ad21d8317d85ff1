// The loading cover shown while the run's scene loads, and the reward popup of the daily reward and the ads.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "widgets/RewardPopup.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/RewardPopup.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

void BuildLoadingPanel(engine::Transform* canvas, TitleUIManager& title) {
    auto* cover = ui::UIFactory::CreateImage("loadingUI", canvas, {}, {0, 0}, kNavy);
    ui::RectTransform::Of(cover->gameObject()).Stretch();
    Label("Text", &cover->transform(), "読み込み中…", "LOADING…", 80, {0, 0}, {900, 140}, Color::White())->fontStyle =
        ui::FontStyle::Bold;
    cover->gameObject().SetActive(false);
    title.loadingUI = &cover->gameObject();
}

void BuildRewardPanel(engine::Transform* canvas, TitleUIManager& title) {
    RewardPopup* popup = BuildRewardPopup(canvas, Call(title, [](TitleUIManager& t) { t.HideRewardUI(); }));
    title.rewardUI = &popup->gameObject();
}

}  // namespace scenes::title

// The share panel: the picture of the game the share button took.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "menus/ScreenshotShare.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

// Builds the window and connects three things: the shade as the controller's `shareUI`, the image
// that shows the picture, and the ShareUIController that holds that image.
void BuildSharePanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* card = Window("shareUI", canvas, {900, 1400}, "シェア", "SHARE", kBlue);
    engine::GameObject* panel = &card->transform().parent()->gameObject();
    title.shareUI = panel;
    // The dark frame is 20 larger than the picture each way, which leaves a border of 10 all
    // round. It spans 520 to -440 on the card, between the title band and the close button.
    auto* frame = ui::UIFactory::CreateImage("Frame", &card->transform(), {0, 40}, {560, 960}, kInk);
    frame->raycastTarget = false;
    auto* preview = ui::UIFactory::CreateImage("Screenshot", &frame->transform(), {}, {540, 940}, Color::White());
    preview->raycastTarget = false;
    // The component sits on the shade, the same object as `shareUI`, and not on the card.
    auto* controller = panel->AddComponent<ShareUIController>();
    controller->preview = preview;
    title.shareUIController = controller;
    auto* close =
        MakeButton("ShareCloseButton", &card->transform(), {0, -560}, {520, 150}, "とじる", "CLOSE", {.fill = kNavy});
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.HideShareUI(); }));
}

}  // namespace scenes::title

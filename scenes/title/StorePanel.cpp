// The store panel: nothing is sold yet.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
using Pomral::TitleUIManager;

// Builds a plain notice window with a line of text and a close button. As with the other windows,
// the controller holds the shade, so the card goes with it.
void BuildStorePanel(engine::Transform* canvas, TitleUIManager& title) {
    engine::GameObject* card = Window("storeUI", canvas, {900, 700}, "ショップ", "SHOP", kOrange);
    title.storeUI = &card->transform().parent()->gameObject();
    Label("Note", &card->transform(), "ただいま準備中です", "Coming soon", 64, {0, 40}, {800, 120}, kInk);
    auto* close =
        MakeButton("StoreCloseButton", &card->transform(), {0, -230}, {520, 150}, "とじる", "CLOSE", {.fill = kNavy});
    // Goes through Call, so a press does nothing once the controller is gone.
    close->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.HideStoreUI(); }));
}

}  // namespace scenes::title

// The character carousel's widgets: for now its frame only (title, the rewarded-ad button "AdButton" and the way
// back); the carousel itself goes on "CharactorScroller".
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "scenes/title/TitleScene.h"
#include "scenes/widgets/Widgets.h"

namespace scenes::title {

using namespace scenes::widgets;
namespace ui = engine::ui;
using Pomral::TitleUIManager;

// Builds the panel under the canvas and stores it, the scroller area and the ad button in title
// for later use. Anchors with y 1 hang from the top edge, so their offsets are negative; those
// with y 0 rise from the bottom.
void BuildCarousel(engine::Transform* canvas, TitleUIManager& title) {
    auto* panel = ui::UIFactory::CreateStretched("characterSelectionUI", canvas);
    title.characterSelectionUI = panel;
    engine::Transform* p = &panel->transform();

    auto* band = Rounded("TitleBand", p, {0, -300}, {960, 140}, kOrange, {0.5f, 1});
    // Decoration only: taps pass through the band, as they do through the note below.
    band->raycastTarget = false;
    Label("Title", &band->transform(), "車両をえらぶ", "CHOOSE YOUR TRAIN", 72, {}, {900, 120}, Color::White())
        ->fontStyle = ui::FontStyle::Bold;
    // An empty rectangle that only reserves the place and size for the carousel.
    auto* scroller = ui::UIFactory::CreateRect("CharactorScroller", p, {0, 0}, {1080, 900});
    auto* note = Rounded("Note", p, {0, -470}, {760, 120}, Color{0.02f, 0.03f, 0.08f, 0.7f}, {0.5f, 1});
    note->raycastTarget = false;
    Label("Text", &note->transform(), "新しい車両は近日登場！", "More trains coming soon!", 64, {}, {720, 110},
          Color::White());
    title.charactorScroller = scroller;

    auto* ad = MakeButton("AdButton", p, {0, 520}, {640, 150}, "動画を見て +50", "WATCH AN AD: +50", {.fill = kRed},
                          {0.5f, 0});
    ad->onClick.AddListener(Call(title, [](TitleUIManager& t) { t.OnAd(); }));
    title.AdButton = &ad->gameObject();
    auto* back =
        MakeButton("CarouselBackButton", p, {0, 300}, {520, 150}, "もどる", "BACK", {.fill = kNavy}, {0.5f, 0});
    // Plays the sound before closing, so the press is heard as the panel goes away.
    back->onClick.AddListener(Call(title, [](TitleUIManager& t) {
        t.ButtonClickSound();
        t.CloseCharacterSelectionScene();
    }));
    // The panel starts hidden and has to be activated to appear.
    panel->SetActive(false);
}

}  // namespace scenes::title

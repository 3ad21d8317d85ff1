#include "scenes/main/KillReplayHud.h"

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "engine/ui/CanvasGroup.h"
#include "hud/GUIManager.h"
#include "widgets/UiLook.h"
#include "run/KillReplay.h"
#include "scenes/widgets/Widgets.h"
#include "widgets/TextLocalizer.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

const Color kPlum = Color::FromRGBA8(120, 52, 170);
const Color kReplayRed = Color::FromRGBA8(255, 86, 70);

// A black band across the screen at its top or bottom edge.
void Band(const char* name, engine::Transform* parent, bool top) {
    auto* band = ui::UIFactory::CreateImage(name, parent, {}, {0, 200}, Color{0, 0, 0, 0.6f});
    auto& rt = band->rectTransform();
    rt.anchorMin = {0, top ? 1.0f : 0.0f};
    rt.anchorMax = {1, top ? 1.0f : 0.0f};
    rt.pivot = {0.5f, top ? 1.0f : 0.0f};
    rt.sizeDelta = {0, 200};
    rt.SetAnchoredPosition({0, 0});
    band->raycastTarget = false;
}
}  // namespace

void BuildKillReplay(Trevik::Kelvor::GUIManager& hud) {
    GameObject* screen = hud.GameOverScreen.get();
    engine::Transform* canvas = hud.transform().Find("Canvas");
    if (!screen || !canvas) return;

    auto* replay = GameObject::Create("KillReplay")->AddComponent<Trevik::Kelvor::KillReplay>();
    auto group = [](GameObject* g) -> ui::CanvasGroup* {
        if (!g) return nullptr;
        auto* cg = g->GetComponent<ui::CanvasGroup>();
        return cg ? cg : g->AddComponent<ui::CanvasGroup>();
    };
    replay->HiddenWhilePlaying = {group(screen), group(hud.rewardUI.get())};

    // Under the retry and home buttons, as wide as the reward button: the last thing on the screen.
    auto* watch = ui::UIFactory::CreateButton("WatchReplayButton", &screen->transform(), {0, -680}, {780, 160}, "リプレイを見る");
    Trevik::Kelvor::StyleButton(*watch, kPlum, 68);
    if (auto* label = watch->gameObject().GetComponentInChildren<ui::Text>(true)) {
        auto* loc = label->gameObject().AddComponent<TextLocalizer>();
        loc->englishText = "WATCH REPLAY";
    }
    auto* icon = widgets::Label("ReplayIcon", &watch->transform(), "▶", "▶", 64, {-320, 4}, {90, 90}, Color::White());
    icon->raycastTarget = false;
    engine::Ref<Trevik::Kelvor::KillReplay> replayRef(replay);
    watch->onClick.AddListener([replayRef] {
        if (auto* r = replayRef.get()) r->Play();
    });
    watch->gameObject().SetActive(false);  // until a frame is recorded
    replay->WatchButton = &watch->gameObject();

    // While it plays: bands, the caption under the HUD's top band, and the whole screen a skip button.
    GameObject* overlay = ui::UIFactory::CreateStretched("ReplayOverlay", canvas);
    auto* skip = ui::UIFactory::CreateButton("ReplaySkipButton", &overlay->transform(), {}, {0, 0});
    ui::RectTransform::Of(skip->gameObject()).Stretch();
    if (auto* img = skip->gameObject().GetComponent<ui::Image>()) img->color = Color{0, 0, 0, 0};
    skip->onClick.AddListener([replayRef] {
        if (auto* r = replayRef.get()) r->Skip();
    });
    Band("ReplayBandTop", &overlay->transform(), true);
    Band("ReplayBandBottom", &overlay->transform(), false);
    // Outlined: they stand over the 3D view.
    auto* caption =
        widgets::Label("ReplayCaption", &overlay->transform(), "● リプレイ", "● REPLAY", 96, {0, 470}, {900, 130}, kReplayRed);
    caption->fontStyle = ui::FontStyle::Bold;
    Trevik::Kelvor::TextOutline::Add(*caption, 6);
    auto* hint = widgets::Label("ReplaySkipHint", &overlay->transform(), "タップでスキップ", "TAP TO SKIP", 56, {0, -700},
                                {900, 90}, Color::White());
    hint->fontStyle = ui::FontStyle::Bold;
    Trevik::Kelvor::TextOutline::Add(*hint, 4);
    overlay->SetActive(false);
    replay->Overlay = overlay;

    // The fader stays the last thing drawn.
    if (hud.Fader) hud.Fader->transform().SetAsLastSibling();
}

}  // namespace scenes

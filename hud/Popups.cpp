/*
 * Fills and replays the HUD's two popup texts, and builds the clip and the colour presets for
 * them. Both public show functions reach their objects through the current `GUIManager` and do
 * nothing without one. A popup's life is a loop: showing it switches the object on and starts its
 * animation, and the last event of the clip switches the object off again.
 */
#include "hud/Popups.h"

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimProperty.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/ColorGradient.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextBase.h"
#include "hud/GUIManager.h"

namespace Trevik::Kelvor {

namespace {
// Switches the object on first, because the clip's end event left it inactive. Stop before Play
// makes a popup that is shown again halfway start over. A missing text or animation is skipped by
// itself.
void Show(engine::GameObject* popup, const std::string& text) {
    if (!popup) return;
    popup->SetActive(true);
    if (auto* t = popup->GetComponent<engine::ui::TextBase>()) t->SetText(text);
    if (auto* anim = popup->GetComponent<engine::Animation>()) {
        anim->Stop();
        anim->Play();
    }
}
}  // namespace

void ShowPointsAdd(const std::string& text) {
    if (GUIManager* hud = GUIManager::Instance()) Show(hud->PointsAdd.get(), text);
}

// The sound depends only on the HUD being there: it plays even when a popup object is missing.
void ShowNearMiss(const std::string& points, const std::string& message, bool close) {
    GUIManager* hud = GUIManager::Instance();
    if (!hud) return;
    MyGame::SoundManager::SEPlayNearMiss();
    Show(hud->PointsAdd.get(), points);
    engine::GameObject* trick = hud->TrickMessage.get();
    if (!trick) return;
    trick->SetActive(true);
    if (auto* t = trick->GetComponent<engine::ui::TextBase>()) t->SetText(message);
    if (auto* rich = trick->GetComponent<engine::ui::RichText>())
        rich->SetColorGradientPreset(close ? hud->TrickColor2 : hud->TrickColor1);
    if (auto* anim = trick->GetComponent<engine::Animation>()) {
        anim->Stop();
        anim->Play();
    }
}

std::shared_ptr<engine::AnimationClip> PopupClip(float hold) {
    using engine::AnimProperty;
    using engine::Interpolation;
    auto clip = engine::AnimationClip::Create("Popup", engine::WrapMode::Once);
    // `out` is where the fade begins: with a hold of 0.5 the popup has settled at 0.2, fades from
    // 0.7 and is gone at 1.0. A negative hold would put this key before the one at 0.2.
    const float out = 0.2f + hold;
    clip->AddTrack(AnimProperty::LocalScale(), {{0, 0.4f}, {0.12f, 1.3f}, {0.2f, 1}, {out, 1}, {out + 0.3f, 0.9f}},
                   Interpolation::Linear);
    // The keys at 0 also undo the last run, which ended at alpha 0 and scale 0.9.
    clip->AddTrack(AnimProperty::ColorA(), {{0, 1}, {out, 1}, {out + 0.3f, 0}}, Interpolation::Linear);
    clip->AddEvent(out + 0.3f, [](engine::GameObject& g) { g.SetActive(false); }, "Hide");
    return clip;
}

void RegisterTrickColors() {
    using engine::Color;
    // Warm for the ordinary near miss, hot pink to gold for the close one; both bright on sky and track.
    engine::ui::ColorGradient nice{"NiceSafe", Color::FromRGBA8(255, 255, 255), Color::FromRGBA8(255, 255, 255),
                                   Color::FromRGBA8(120, 230, 255), Color::FromRGBA8(120, 230, 255)};
    engine::ui::ColorGradient excellent{"Excellent", Color::FromRGBA8(255, 240, 90), Color::FromRGBA8(255, 240, 90),
                                        Color::FromRGBA8(255, 60, 160), Color::FromRGBA8(255, 60, 160)};
    engine::ui::ColorGradient::Register(nice);
    engine::ui::ColorGradient::Register(excellent);
}

}  // namespace Trevik::Kelvor

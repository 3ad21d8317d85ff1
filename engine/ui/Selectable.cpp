/*
 * Derives a widget's state from its pointer flags and interactability, and fades the target
 * graphic's tint to match. Pointer handlers only set flags; LateUpdate compares the resulting
 * state with the one last shown and starts a fade when they differ. Enabling applies the tint at
 * once, without a fade.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::State Selectable::currentState() const {
    // The order ranks the states: disabled hides the pointer flags, and a press counts only while
    // the pointer is inside, so dragging off a held widget returns it to normal.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::TargetTint() const {
    Color c;
    switch (currentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // A multiplier above 1 can brighten a dim colour, but each channel stops at 1.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    fadeTo_ = TargetTint();
    if (instant || colors.fadeDuration <= 0) {
        g->tint = fadeTo_;
        // Marks the fade as finished, so LateUpdate leaves the tint alone.
        fadeTime_ = colors.fadeDuration;
        return;
    }
    // Starting from the tint on screen keeps an interrupted fade from jumping.
    fadeFrom_ = g->tint;
    fadeTime_ = 0;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    shown_ = currentState();
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Clearing both flags keeps the widget from coming back highlighted or pressed when it is
    // enabled again.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->tint = Color::White();
}

void Selectable::LateUpdate() {
    // Polled every frame because interactable is a plain field and canvas groups can change
    // without a call to this widget.
    State s = currentState();
    if (s != shown_) {
        shown_ = s;
        ApplyTint(false);
    }
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint || fadeTime_ >= colors.fadeDuration) return;
    fadeTime_ += Time::unscaledDeltaTime;
    g->tint = Lerp(fadeFrom_, fadeTo_, Clamp01(fadeTime_ / colors.fadeDuration));
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

}  // namespace engine::ui

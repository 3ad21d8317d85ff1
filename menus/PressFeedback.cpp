/*
 * Compares the button's state with the one last applied on each late update and rescales the
 * transform only when the two differ.
 */
#include "menus/PressFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

void PressFeedback::Start() {
    button_ = GetComponent<engine::ui::Selectable>();
    restScale_ = transform().localScale;
}

void PressFeedback::LateUpdate() {
    engine::ui::Selectable* b = button_.get();
    const bool pressed = b && b->IsInteractable() && b->isPointerDown() && b->isPointerInside();
    if (pressed == pressed_) return;
    // Read again at each press, so a scale changed since the last release is the one restored.
    if (pressed) restScale_ = transform().localScale;
    pressed_ = pressed;
    transform().localScale = pressed ? restScale_ * pressedScale : restScale_;
}

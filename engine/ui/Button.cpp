/*
 * Turns left clicks and calls from code into onClick while the button is active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventData.h"

namespace engine::ui {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

}  // namespace engine::ui

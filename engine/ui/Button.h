#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// Runs its onClick listeners when pressed and released on it (not when the press became a drag).
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks from code: the listeners run when the button is active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui

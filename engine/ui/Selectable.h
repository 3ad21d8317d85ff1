#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

// The colours a widget's target graphic is tinted with in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // real seconds
};

// Base of the widgets the pointer operates (button, toggle, slider, scrollbar): the interactable switch
// and the colour transition of the target graphic (normal, highlighted under the pointer, pressed,
// disabled). A widget is interactable when `interactable` is set and no canvas group above forbids it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Color TargetTint() const;
    void ApplyTint(bool instant);

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    State shown_ = State::Normal;
    Color fadeFrom_{1, 1, 1, 1};
    Color fadeTo_{1, 1, 1, 1};
    float fadeTime_ = 0;
};

}  // namespace engine::ui

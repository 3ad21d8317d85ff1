/*
 * Declares a slider whose value is kept in the units of its range, while drawing and pointer input
 * work with a fraction from 0 to 1. Setters for the value and the range lead to the private Set,
 * which limits the value and raises the event if it changed.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, shown by a fill rectangle and a handle; the pointer sets it by
// pressing or dragging along the slider.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // A plain field: changing it redraws nothing until the next visual update.
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Passes the value in range units, not the fraction. Changing a bound or wholeNumbers also
    // raises it if that moves the value.
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    // For showing a value that came from elsewhere without calling listeners back.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    // min_ may be greater than max_; the fraction then still runs from min_ to max_.
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine::ui

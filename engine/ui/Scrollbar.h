#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A handle of length `size` (0..1 of the track) at position `value` (0..1). Dragging the handle moves it;
// pressing the track beside it moves it a handle's length towards the pointer.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> handleRect;
    int numberOfSteps = 0;  // 0 or 1: continuous
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform& Track();
    // The pointer's place along the track, 0..1 of the track's length.
    bool PointerAlong(PointerEventData& e, float& along);
    bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // pointer minus handle start, in track fractions
};

}  // namespace engine::ui

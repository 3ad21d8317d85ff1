/*
 * Maps a pointer position to a value in the slider's range and draws that value through the
 * anchors of the fill and the handle. Presses and drags share UpdateDrag, which finds a fraction
 * of the track and passes it through SetNormalizedValue to Set, where limiting, redrawing and
 * notifying take place. Enabling limits the stored value directly, so no event is raised then.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The bounds may be given in either order, while std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Needed even when Set returns early: value 5 in 0 to 10 sits at 0.5, but raising the maximum
    // to 20 moves it to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by, so the slider shows its start.
    if (std::fabs(max_ - min_) < 1e-6f) return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // At t = 0.3 the fill covers 0 to 0.3, or 0.7 to 1 when reversed.
        if (reversed())
            (axis == 0 ? mn.x : mn.y) = 1 - t;
        else
            (axis == 0 ? mx.x : mx.y) = t;
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reversed() ? 1 - t : t;
        Vec2 mn{0, 0}, mx{1, 1};
        (axis == 0 ? mn.x : mn.y) = p;
        (axis == 0 ? mx.x : mx.y) = p;
        h->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    RectTransform* area = nullptr;
    // The fraction is measured in the rectangle the anchors refer to, which keeps the handle under
    // the pointer.
    if (handleRect && handleRect->parentRect())
        area = handleRect->parentRect();
    else if (fillRect && fillRect->parentRect())
        area = fillRect->parentRect();
    else
        area = &RectTransform::Of(gameObject());
    Vec2 local;
    if (!area->ScreenPointToLocal(e.position, local)) return;
    Rect r = area->rect();
    float t =
        horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    t = Clamp01(t);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace engine::ui

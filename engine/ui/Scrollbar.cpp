/*
 * Turns pointer positions into a value from 0 to 1 and shows it by anchoring the handle within its
 * track. Pointer input goes through PointerAlong, which yields a place along the track, and then
 * SetValue, so snapping, redrawing and the change event happen in one place. OnBeginDrag has to
 * run before OnDrag because it stores the grab offset that dragging subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Scrollbar::Set(float v, bool notify) {
    v = Clamp01(v);
    // Five steps snap to quarters: 0.6 * 4 = 2.4 rounds to 2, which gives 0.5.
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    // Stopping here ends the loop when a listener sets the same value back.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

RectTransform& Scrollbar::Track() {
    if (handleRect && handleRect->parentRect()) return *handleRect->parentRect();
    return RectTransform::Of(gameObject());
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float movement = value_ * (1 - size_);
    // Value 0.25 with size 0.2 puts the handle at 0.2 to 0.4, or at 0.6 to 0.8 when reversed.
    float lo = reversed() ? 1 - movement - size_ : movement;
    Vec2 mn{0, 0}, mx{1, 1};
    (horizontal() ? mn.x : mn.y) = lo;
    (horizontal() ? mx.x : mx.y) = lo + size_;
    h->SetAnchors(mn, mx);
}

bool Scrollbar::PointerAlong(PointerEventData& e, float& along) {
    RectTransform& track = Track();
    Vec2 local;
    if (!track.ScreenPointToLocal(e.position, local)) return false;
    Rect r = track.rect();
    float len = horizontal() ? r.width : r.height;
    if (len <= 0) return false;
    along = horizontal() ? (local.x - r.x) / len : (local.y - r.y) / len;
    if (reversed()) along = 1 - along;
    return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    float along = 0;
    if (!PointerAlong(e, along)) return;
    float start = value_ * (1 - size_);
    if (along < start)
        SetValue(value_ - size_);
    else if (along > start + size_)
        SetValue(value_ + size_);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    float along = 0;
    if (!PointerAlong(e, along)) return;
    float start = value_ * (1 - size_);
    // A drag that starts off the handle centres it on the pointer.
    grabOffset_ = (along >= start && along <= start + size_) ? along - start : size_ * 0.5f;
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    float along = 0;
    if (!PointerAlong(e, along)) return;
    float room = 1 - size_;
    // A handle that fills the track has no room to move, so the division is skipped.
    SetValue(room > 0 ? (along - grabOffset_) / room : 0);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine::ui

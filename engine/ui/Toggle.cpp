/*
 * Keeps an on/off state, its check mark and its group in step. Clicks and the public setters end
 * in Set, which consults the group before it raises onValueChanged. A toggle is registered with
 * its group only while enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get(); old && old != g) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    bool before = isOn_;
    if (before == on) return;
    // Must change before the group is told: the others, as they switch off, ask AnyTogglesOn and
    // would stay on if this one did not count yet. Their callbacks run before this one's.
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // A group that must keep one toggle on keeps this one on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // A toggle the group kept on ends where it began, so nothing is raised.
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

// isOn_ is kept, so a toggle that was on claims the group again in OnEnable.
void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

}  // namespace engine::ui

/*
 * Keeps the list of registered toggles and switches the others off when one goes on. It works
 * through the toggles' own setters, which call back into the group, so the list and allowSwitchOff
 * must be right before a toggle is changed.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Drops references to destroyed toggles. Registering twice has no effect, and the order of
    // registration decides which toggle counts as first.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == t; }))
        toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Works on a copy, since listeners called below may register or unregister toggles; one
    // destroyed meanwhile reads as null and is skipped.
    auto list = toggles_;
    for (auto& r : list) {
        Toggle* t = r.get();
        if (!t || t == on) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this the last toggle to go off would find no other on and switch itself back on.
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.get()) {
            if (sendCallback)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front().get());
    }
    // With A off and B and C on, B stays and C goes off. C may do so because B still counts as on.
    auto on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine::ui

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, exactly one (once it has toggles).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle* on, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed; keeps only the first of
    // several that are on.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui

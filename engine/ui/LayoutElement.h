#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

// Settings a layout group reads from a child.
class LayoutElement : public Component {
public:
    LayoutElement() : registration_(this, UIKind::Element) {}

    bool ignoreLayout = false;
    float preferredWidth = -1;  // < 0: not set
    float preferredHeight = -1;

    // True when the settings differ from those of the last call (the first call: true).
    bool TakeSettings() {
        const Settings now{ignoreLayout, preferredWidth, preferredHeight};
        const bool changed = !seenValid_ || !(now == seen_);
        seen_ = now;
        seenValid_ = true;
        return changed;
    }

private:
    struct Settings {
        bool ignoreLayout;
        float preferredWidth, preferredHeight;
        bool operator==(const Settings&) const = default;
    };
    UIRegistration registration_;
    Settings seen_{};
    bool seenValid_ = false;
};

}  // namespace engine::ui

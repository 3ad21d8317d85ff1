#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

// Sizes its rectangle to what its content needs: the layout group on the object, else its text.
class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() : registration_(this, UIKind::Fitter) {}

    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
    // True when the fit modes differ from those of the last call (the first call: true).
    bool TakeSettings() {
        const bool changed = !seenValid_ || seenH_ != horizontalFit || seenV_ != verticalFit;
        seenH_ = horizontalFit;
        seenV_ = verticalFit;
        seenValid_ = true;
        return changed;
    }

private:
    UIRegistration registration_;
    FitMode seenH_ = FitMode::Unconstrained, seenV_ = FitMode::Unconstrained;
    bool seenValid_ = false;
};

}  // namespace engine::ui

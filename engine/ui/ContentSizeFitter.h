#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Sizes its rectangle to what its content needs: the layout group on the object, else its text.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

}  // namespace engine::ui

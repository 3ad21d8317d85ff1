#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIRegistry.h"

namespace engine::ui {

// Clips the widgets below it to this object's rectangle, for drawing and for the pointer (the viewport of
// a scroll view).
class RectMask2D : public Component {
public:
    RectMask2D() : registration_(this, UIKind::Mask) {}

private:
    UIRegistration registration_;
};

}  // namespace engine::ui

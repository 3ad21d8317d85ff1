#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Selectable;
}

// Makes a button give under the finger: while it is held down with the pointer on it, the button sinks a
// little (scaled down around its centre) and comes back up on release.
class PressFeedback : public engine::Component {
public:
    float pressedScale = 0.94f;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::ui::Selectable> button_;
    engine::Vec3 restScale_{1, 1, 1};
    bool pressed_ = false;
};

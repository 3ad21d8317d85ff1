#pragma once
#include "engine/core/Component.h"
#include "player/ScreenInput.h"

namespace Trevik::Kelvor {

// Turns a directional swipe of its ScreenInput into one button press of the input service. It acts in
// LateUpdate, after every Update, so a swipe classified this frame moves the runner in this same frame.
class TouchAction : public engine::Component {
public:
    // The ScreenInput read; when not set, the one on the same object.
    engine::Ref<ScreenInput> screenInput;
    // True in a frame in which the swipe classification is a tap.
    bool tapFlag = false;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Trevik::Kelvor

#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

// Keeps the world's picture clear of the ad banner along the bottom edge of the screen. The view still
// fills the screen (the world goes on behind the strip), but its centre moves up by half the banner's
// height, so the part above the banner is framed as a screen of that size would frame it: the horizon and
// the train move up, nothing is squeezed. Worked out every frame from the banner as the ad service has it
// on screen now, so a banner that comes, goes (paused or not) or a resized window is followed at once,
// whatever the frame's length.
class BannerClearance : public engine::Component {
public:
    void LateUpdate() override;
    // Screen pixels of `camera`'s view, up from its bottom edge, that the banner covers now; 0 without one.
    static float CoveredBelow(const engine::Camera& camera);
    // The camera's axis offset that frames what the banner leaves of its view.
    static void Apply(engine::Camera& camera);
};

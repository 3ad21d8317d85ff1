#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace engine::ui {
class Image;
}

namespace Trevik::Kelvor {

// A short red glow around the screen's edges when the train is hit, on a full-screen image of the HUD
// (clear in the middle, red towards the edges). With reduce motion it is fainter and comes up gently
// instead of at once. The image is switched off while nothing shows.
class HitFlash : public engine::Component, public engine::SingleInstance<HitFlash> {
public:
    static constexpr float kPeakAlpha = 0.7f;
    static constexpr float kGentlePeakAlpha = 0.3f;
    static constexpr float kRiseSeconds = 0.03f;
    static constexpr float kGentleRiseSeconds = 0.2f;
    static constexpr float kFallSeconds = 0.45f;

    engine::Ref<engine::ui::Image> image;

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }
    void Update() override;

    // Starts the flash on the scene's HitFlash, when there is one.
    static void Show();
    // The flash's strength `seconds` after it started (0 before and after it).
    static float AlphaAt(float seconds, bool reduceMotion);
    // A see-through red frame: alpha 0 in the middle, rising towards every edge.
    static void Paint(engine::ui::Image& image);
    float alpha() const { return alpha_; }

private:
    float elapsed_ = -1;  // below 0: not showing
    float alpha_ = 0;
};

}  // namespace Trevik::Kelvor

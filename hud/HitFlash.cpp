/*
 * Fades a red-edged picture in and out over the screen after a hit. Paint prepares the image, Show
 * restarts the clock, and Update turns the elapsed time into opacity each frame until the flash
 * ends. A negative elapsed time means idle.
 */
#include "hud/HitFlash.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "access/Comfort.h"
#include "engine/core/Core.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace Trevik::Kelvor {

void HitFlash::Awake() { ClaimInstance(this, false); }

void HitFlash::Show() {
    HitFlash* f = Instance();
    if (!f) return;
    f->elapsed_ = 0;
}

float HitFlash::AlphaAt(float t, bool reduceMotion) {
    const float rise = reduceMotion ? kGentleRiseSeconds : kRiseSeconds;
    const float peak = reduceMotion ? kGentlePeakAlpha : kPeakAlpha;
    if (t < 0 || t >= rise + kFallSeconds) return 0;
    if (t < rise) return peak * t / rise;
    // The fall is squared, so it drops fast and then lingers: halfway through, k is 0.5 and the
    // opacity a quarter of the peak.
    const float k = 1 - (t - rise) / kFallSeconds;
    return peak * k * k;
}

void HitFlash::Update() {
    engine::ui::Image* img = image.get();
    if (elapsed_ < 0 || !img) return;
    const bool gentle = MyGame::Comfort::Current().reduceMotion;
    alpha_ = AlphaAt(elapsed_, gentle);
    // This end must match the one in AlphaAt: the last frame then gets opacity 0 and disables the
    // image before the clock goes idle and Update stops touching it.
    const bool over = elapsed_ >= (gentle ? kGentleRiseSeconds : kRiseSeconds) + kFallSeconds;
    // Real time: a hit that pauses or slows the run still clears its flash.
    elapsed_ = over ? -1 : elapsed_ + engine::Time::unscaledDeltaTime;
    img->color.a = alpha_;
    img->SetEnabled(alpha_ > 0);
}

void HitFlash::Paint(engine::ui::Image& image) {
    constexpr int kSize = 64;
    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, engine::Color{1, 0.12f, 0.1f, 0});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            auto edge = [](int i) {
                const float u = (static_cast<float>(i) + 0.5f) / kSize;
                return std::min(u, 1 - u);
            };
            // Distance to the nearest edge, as a share of the picture; red within the outer fifth.
            const float d = std::min(edge(x), edge(y));
            // At d = 0.1 this gives 0.5, stored squared as 0.25; from 0.2 inward the pixel is
            // fully clear.
            const float a = std::clamp(1 - d / 0.2f, 0.0f, 1.0f);
            tex->SetPixel(x, y, engine::Color{1, 0.12f, 0.1f, a * a});
        }
    tex->Apply();
    image.sprite.texture = tex;
    image.color = engine::Color{1, 1, 1, 0};
    image.raycastTarget = false;
    image.SetEnabled(false);
}

}  // namespace Trevik::Kelvor

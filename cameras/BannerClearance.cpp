/*
 * Every LateUpdate turns the pixels that the banner hides of the sibling camera's view into a
 * vertical axis offset. Nothing is remembered between frames, so without a banner the offset goes
 * back to 0.
 */
#include "cameras/BannerClearance.h"

#include <algorithm>

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

float BannerClearance::CoveredBelow(const engine::Camera& camera) {
    if (camera.targetTexture) return 0;  // drawn off screen: no banner lies over it
    const std::optional<engine::Rect> banner = engine::ads::AdService::Get().BannerRect();
    if (!banner || banner->width <= 0 || banner->height <= 0) return 0;
    const engine::Rect view = camera.pixelRect();
    if (view.height <= 0 || banner->y >= view.y + view.height || banner->x >= view.x + view.width || banner->x + banner->width <= view.x) return 0;
    // Counts up to the banner's top edge: one from 20 to 120 over a view starting at 0 covers 120,
    // the gap beneath it included.
    return std::clamp(banner->y + banner->height - view.y, 0.0f, view.height);
}

void BannerClearance::Apply(engine::Camera& camera) {
    // With 120 of 1200 pixels covered the offset is 0.05 of the view's height.
    const float view = camera.pixelRect().height;
    // The free part's centre lies half the covered height above the view's.
    camera.axisOffset.y = view > 0 ? CoveredBelow(camera) / (2 * view) : 0;
}

void BannerClearance::LateUpdate() {
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) Apply(*camera);
}

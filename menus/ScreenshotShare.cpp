/*
 * Keeps the last picture in one shared slot that Capture refreshes when it can, and puts a picture
 * handed to the panel on its preview image.
 */
#include "menus/ScreenshotShare.h"

#include "engine/core/ProcessState.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

bool ScreenshotShare::disableSharing = false;
std::function<std::shared_ptr<engine::Texture2D>()> ScreenshotShare::capture;

namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
std::shared_ptr<engine::Texture2D>& Last() {
    static std::shared_ptr<engine::Texture2D> last;
    return last;
}
const bool registered = engine::ProcessState::Register("ScreenshotShare", &ScreenshotShare::ResetClassState);
}  // namespace

std::shared_ptr<engine::Texture2D> ScreenshotShare::Capture() {
    // A capture that returns null leaves the earlier picture in place.
    if (capture)
        if (auto picture = capture()) Last() = std::move(picture);
    return Last();
}

const std::shared_ptr<engine::Texture2D>& ScreenshotShare::lastScreenshot() { return Last(); }

void ScreenshotShare::ResetClassState() {
    disableSharing = false;
    capture = nullptr;
    Last().reset();
}

void ShareUIController::SetScreenshot(std::shared_ptr<engine::Texture2D> picture) {
    picture_ = std::move(picture);
    if (auto* img = preview.get()) {
        img->sprite = engine::ui::Sprite();
        img->sprite.texture = picture_;
        img->preserveAspect = true;
    }
}

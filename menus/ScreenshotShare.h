#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Texture2D;
namespace ui {
class Image;
}
}  // namespace engine

// Sharing a picture of the game: the game takes the picture itself, from the frame last shown, through a
// capture function the platform provides (none headless: no picture).
class ScreenshotShare {
public:
    static bool disableSharing;
    static std::function<std::shared_ptr<engine::Texture2D>()> capture;

    // Takes a new picture when a capture function exists; the last picture otherwise.
    static std::shared_ptr<engine::Texture2D> Capture();
    static const std::shared_ptr<engine::Texture2D>& lastScreenshot();

    static void ResetClassState();
};

// The share panel's controller: shows the picture handed to it.
class ShareUIController : public engine::Component {
public:
    engine::Ref<engine::ui::Image> preview;

    void SetScreenshot(std::shared_ptr<engine::Texture2D> picture);
    const std::shared_ptr<engine::Texture2D>& screenshot() const { return picture_; }

private:
    std::shared_ptr<engine::Texture2D> picture_;
};

#include "app/TitleSetup.h"

#include <algorithm>
#include <memory>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/WidgetLocator.h"
#include "menus/ScreenshotShare.h"
#ifdef SD_HAVE_DESKTOP
#include "engine/desktop/Platform.h"
#endif

namespace app {

void InstallTitleServices() { engine::ScriptedInput::widgetLocator = &engine::ui::WidgetLocator::ScreenCentre; }

void InstallScreenCapture([[maybe_unused]] engine::desktop::Platform* platform) {
    ScreenshotShare::capture = nullptr;
#ifdef SD_HAVE_DESKTOP
    if (!platform) return;
    ScreenshotShare::capture = [platform]() -> std::shared_ptr<engine::Texture2D> {
        engine::desktop::RgbaImage img;
        if (!platform->Capture(img) || img.empty()) return nullptr;
        // The window reads top row first; pictures are kept bottom row first.
        const size_t stride = static_cast<size_t>(img.width) * 4;
        std::vector<uint8_t> rows(img.pixels.size());
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.pixels[stride * static_cast<size_t>(img.height - 1 - y)], stride,
                        &rows[stride * static_cast<size_t>(y)]);
        return engine::Texture2D::FromRGBA(img.width, img.height, rows);
    };
#endif
}

}  // namespace app

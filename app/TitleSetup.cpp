/*
 * Fills the hooks through which the title, the carousel and the share panel reach code outside
 * themselves. The title and carousel hooks find their target on each call and do nothing when it
 * is absent. The screenshot hook instead holds a pointer to the window's platform, so it has to be
 * removed before that platform goes away.
 */
#include "app/TitleSetup.h"

#include <algorithm>
#include <memory>

#include "characters/CarouselServices.h"
#include "characters/CharacterScroller.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/WidgetLocator.h"
#include "menus/ScreenshotShare.h"
#include "menus/TitleServices.h"
#include "menus/TitleUIManager.h"
#include "route/StageGate.h"
#ifdef SD_HAVE_DESKTOP
#include "engine/desktop/Platform.h"
#endif

namespace app {

void InstallTitleServices() {
    engine::ScriptedInput::widgetLocator = &engine::ui::WidgetLocator::ScreenCentre;
    TitleServices::SetGateMapIndex = [](engine::GameObject& gate, std::int32_t mapIndex) {
        if (auto* g = gate.GetComponent<StageGate>()) g->mapIndex = mapIndex;
    };
    TitleServices::InitializeCarousel = [](engine::GameObject& scroller) {
        if (auto* c = scroller.GetComponent<Pomral::CharacterScroller>()) c->Initialize();
    };
    TitleServices::ChangePlayBtnState = [](engine::GameObject& scroller) {
        if (auto* c = scroller.GetComponent<Pomral::CharacterScroller>()) c->ChangePlayBtnState();
    };
    // Choosing a train closes the carousel and puts the new one on the title's platform.
    Pomral::CarouselServices::CloseCarouselAndRespawn = [] {
        // Looked up at call time, so the hook can be installed before a title exists.
        if (auto* title = Pomral::TitleUIManager::Instance()) {
            title->CloseCharacterSelectionScene();
            title->SpawnCharacter();
        }
    };
    Pomral::CarouselServices::CloseCarousel = [] {
        if (auto* title = Pomral::TitleUIManager::Instance()) title->CloseCharacterSelectionScene();
    };
}

void InstallScreenCapture([[maybe_unused]] engine::desktop::Platform* platform) {
    // Cleared first, so a null platform or a build without the desktop leaves no earlier capture
    // behind.
    ScreenshotShare::capture = nullptr;
#ifdef SD_HAVE_DESKTOP
    if (!platform) return;
    ScreenshotShare::capture = [platform]() -> std::shared_ptr<engine::Texture2D> {
        engine::desktop::RgbaImage img;
        // A failed or empty read gives no picture, which also keeps the row copy below from
        // indexing an empty buffer.
        if (!platform->Capture(img) || img.empty()) return nullptr;
        // The window reads top row first; pictures are kept bottom row first.
        const size_t stride = static_cast<size_t>(img.width) * 4;
        std::vector<uint8_t> rows(img.pixels.size());
        // Row y takes source row height - 1 - y: with 3 rows, row 0 comes from row 2 and row 1
        // keeps its place.
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.pixels[stride * static_cast<size_t>(img.height - 1 - y)], stride,
                        &rows[stride * static_cast<size_t>(y)]);
        return engine::Texture2D::FromRGBA(img.width, img.height, rows);
    };
#endif
}

}  // namespace app

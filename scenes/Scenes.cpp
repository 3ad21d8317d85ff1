/*
 * Gathers the separate registration steps into one call, with the object templates ahead of the
 * scenes.
 */
#include "scenes/Scenes.h"

#include "scenes/MenuKit.h"
#include "scenes/RenderTest.h"

namespace scenes {

void RegisterAll() {
    RegisterTemplates();
    RegisterAlertViewTemplate();
    RegisterMainScene();
    RegisterTitleScene();
    RegisterRenderTestScene();
    RegisterCarouselTestScene();
}

}  // namespace scenes

#include "scenes/Scenes.h"

#include "scenes/RenderTest.h"

namespace scenes {

void RegisterAll() {
    RegisterTemplates();
    RegisterMainScene();
    RegisterTitleScene();
    RegisterRenderTestScene();
}

}  // namespace scenes

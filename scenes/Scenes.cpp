#include "scenes/Scenes.h"

namespace scenes {

void RegisterAll() {
    RegisterTemplates();
    RegisterMainScene();
}

}  // namespace scenes

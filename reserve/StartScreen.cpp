#include "reserve/StartScreen.h"

#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace Trevik::Kelvor {

void StartScreen::Update() {
    // Any scene load by name serves for the framework's loading screen.
    if (engine::Input::GetButtonDown("MainAction")) engine::Engine::Current().LoadScene(NextLevelName);
}

}  // namespace Trevik::Kelvor

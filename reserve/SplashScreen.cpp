#include "reserve/SplashScreen.h"

#include "engine/core/Core.h"
#include "hud/GUIManager.h"

namespace Trevik::Kelvor {

void SplashScreen::Start() {
    if (GUIManager* hud = GUIManager::Instance()) hud->FaderOn(false, 1);
    // A delay of a second or less means the splash stays until something else moves on.
    if (AutoSkipDelay <= 1) return;
    DelayAfterClick = AutoSkipDelay;
    StartSequence(LoadFirstLevel());
}

engine::Sequence SplashScreen::LoadFirstLevel() {
    co_await engine::WaitSeconds(DelayAfterClick);
    if (GUIManager* hud = GUIManager::Instance()) hud->FaderOn(true, 1);
    co_await engine::WaitSeconds(1);
    engine::Engine::Current().LoadScene(FirstLevel);
}

}  // namespace Trevik::Kelvor

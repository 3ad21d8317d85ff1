#pragma once

namespace Trevik::Kelvor {
class GUIManager;
}

namespace scenes {

// The "Continue?" offer over the run, between the last life and the game-over screen, and the component
// that runs it.
void BuildContinueOffer(Trevik::Kelvor::GUIManager& hud);

}  // namespace scenes

#pragma once

namespace Trevik::Kelvor {
class GUIManager;
class LevelManager;
}  // namespace Trevik::Kelvor

namespace scenes {

// The main scene's share of hits, pickups and the end of a run: the run controller's effects and the HUD's
// animated popups with their near-miss colours.
void SetUpRunEnd(Trevik::Kelvor::LevelManager& lm, Trevik::Kelvor::GUIManager& hud);

}  // namespace scenes

#pragma once

namespace Trevik::Kelvor {
class GUIManager;
class LevelManager;
}  // namespace Trevik::Kelvor

namespace scenes {

// The goals in the run: their tracker, the score multiplier beside the points, the list on the pause
// screen and the message when one is done.
void BuildMissionsHud(Trevik::Kelvor::LevelManager& lm, Trevik::Kelvor::GUIManager& hud);


}  // namespace scenes

#pragma once

namespace Trevik::Kelvor {
class GUIManager;
}

namespace scenes {

// The timers of the running power-ups under the HUD's top band: a name, the seconds left and a shrinking bar.
void BuildPowerUpTimers(Trevik::Kelvor::GUIManager& hud);

}  // namespace scenes

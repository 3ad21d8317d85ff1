#pragma once

namespace Trevik::Kelvor {
class GUIManager;
}

namespace scenes {

// The replay of the last seconds before the hit: its recorder, the game-over screen's watch button, and
// what shows while it plays (the caption, cinema bands and a tap anywhere that skips).
void BuildKillReplay(Trevik::Kelvor::GUIManager& hud);

}  // namespace scenes

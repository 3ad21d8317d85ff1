#pragma once
#include <memory>
#include <string>

namespace engine {
class AnimationClip;
}

namespace Trevik::Kelvor {

// The HUD's two popups of the run: the points popup (`PointsAdd`, "+30") and the near-miss message
// (`TrickMessage`, "Nice Safe!"), each a text with an animation replayed from its start on every show.

// Sets the points popup's text, shows it and replays its animation.
void ShowPointsAdd(const std::string& text);
// The points popup, then the near-miss message in the "Nice Safe!" style (`TrickColor1`) or, for a close
// pass, the "Excellent!" style (`TrickColor2`).
void ShowNearMiss(const std::string& points, const std::string& message, bool close);

// The popups' look, for the scene that builds the HUD: a pop in, a short hold, a shrink and fade out, then the
// popup hides itself. Registers the two colour-gradient presets under `GUIManager`'s default names.
std::shared_ptr<engine::AnimationClip> PopupClip(float hold);
void RegisterTrickColors();

}  // namespace Trevik::Kelvor

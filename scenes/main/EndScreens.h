#pragma once

namespace Trevik::Kelvor {
class GUIManager;
}

namespace scenes {

// The end screens' contents and timelines, the reward popup and the hint, and the HUD made to read on a
// phone: a dark band behind the top, outlined centre texts, coin icons, real buttons, the tutorial in the
// upper third and a pause screen with Resume, Retry and Home.
void BuildEndScreens(Trevik::Kelvor::GUIManager& hud);
void RestyleHud(Trevik::Kelvor::GUIManager& hud);

}  // namespace scenes

#pragma once
#include <string>

namespace engine {
class Transform;
}

namespace scenes {

// "MISSIONS" and the three goals with their progress, one a line, as a text: the title and the pause
// screen show it.
std::string MissionLines();
// A panel under `parent` at `y` (from the centre) that shows MissionLines each time it is shown.
void BuildMissionList(engine::Transform* parent, float y);

}  // namespace scenes

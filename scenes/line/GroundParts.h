#pragma once
#include "scenes/line/MeshKit.h"

namespace scenes::line {

// One builder per ground child of a panel ("GroundMegaCity", ...).
void BuildMegaCityGround(Transform* panel);
void BuildCityGround(Transform* panel);
void BuildTownGround(Transform* panel);
void BuildFieldGround(Transform* panel);
void BuildMountainGround(Transform* panel);
void BuildSeaSideGround(Transform* panel);
void BuildTunnelGround(Transform* panel);
void BuildRiverGround(Transform* panel);

}  // namespace scenes::line

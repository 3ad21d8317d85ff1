#pragma once
// The look of the line, built once for every scene that shows it: the run lays copies of the track panel end to
// end and moves them; the title stands two of them still as its route preview, dressed for the chosen station.
// Nothing here drives a run: the panel's gate and tunnel trigger do nothing in the title scene, and water with
// no run to follow flows at its slowest.
//
// Scenes include this header (and MeshKit.h, LineLayout.h for building blocks and measures); GroundKit.h and
// GroundParts.h are the kit's own.
#include "scenes/line/MeshKit.h"

namespace scenes::line {

// A track panel named `name`: the viaduct deck with its wiring, the gate "GateCollider", the eight grounds
// "GroundMegaCity" ... "GroundRiver" with their "LandmarkMask1"/"LandmarkMask2", the station "StationPanel"
// with its name plates under "Panel", and the landmarks under "Landmark", all shown; the dressing picks.
// It starts at x = 0 and runs kPanelLength along +x; the deck top is y = 0.
GameObject* BuildTrackPanel(const char* name = "TrackPanel", Transform* parent = nullptr, Vec3 position = {});
// The viaduct deck of one panel, shared by every panel.
std::shared_ptr<engine::Mesh> DeckMesh();
void BuildGrounds(Transform* panel);
void BuildStationPanel(Transform* panel);
void BuildLandmarks(Transform* panel);

// The viaduct running on from x = 120 to the horizon, the land under and around it and low hills far ahead.
GameObject* BuildFarScenery(Transform* parent = nullptr);
// A few flat white clouds high over the line, spread along it from x = 0.
GameObject* BuildClouds(Transform* parent = nullptr);

}  // namespace scenes::line

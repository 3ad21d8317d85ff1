#pragma once
// Where the line's pieces stand in the main scene. The runner stays at x = 0 in the middle lane; the world
// moves towards -x.
namespace scenes::line {

// Track panels: three copies of the template laid end to end.
inline constexpr float kPanelLength = 75;
// The template panel (and so the first copy) starts here: the runner stands 20 units into the station.
inline constexpr float kPanelStartX = -20;
// A panel wholly behind this line jumps to the front.
inline constexpr float kRecycleX = -25;
// The gate of a panel, deep enough that no frame, however long, lets it jump over the runner.
inline constexpr float kGateStart = 22;
inline constexpr float kGateDepth = 24;
inline constexpr float kGateHeight = 20;
// The spawner and the pattern switch stand ahead of the runner, beyond where a panel's gate lands when the
// panel jumps to the front, so that every gate reaches the switch.
inline constexpr float kSpawnerX = 130;
inline constexpr float kSwitchY = 16;

// The viaduct: five tracks three units apart (the runner uses the middle three), walls at the edges.
inline constexpr float kLaneWidth = 3;
inline constexpr float kDeckHalfWidth = 9.6f;
inline constexpr float kWallZ = 9.25f;
// The ground below the viaduct.
inline constexpr float kGroundY = -6;
// Gantries of the overhead wiring.
inline constexpr float kGantrySpacing = 25;

// A lane's lateral position in a pattern's own frame (lane 1 .. 5; 3 is the middle).
constexpr float LaneX(int lane) { return static_cast<float>(lane - 3) * kLaneWidth; }

}  // namespace scenes::line

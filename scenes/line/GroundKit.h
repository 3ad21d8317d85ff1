#pragma once
// Shared pieces of the grounds and landmarks: repeatable random numbers and the buildings, trees and poles
// the scenery is made of. Positions are relative to the panel; y = 0 is the ground.
#include <cstdint>

#include "scenes/line/MeshKit.h"

namespace scenes::line {

// Repeatable random numbers: the same scenery on every run.
class Dice {
public:
    explicit Dice(uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
    float Next();  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() * static_cast<float>(hi - lo + 1)); }
    bool Chance(float p) { return Next() < p; }

private:
    uint32_t s_;
};

// Window-clad block: the walls on submesh 1 (window grid), a roof cap and roof equipment on submesh 0.
void Tower(Pieces& p, Vec3 base, Vec3 size, Color tint, Dice& dice);
// A house with a gable roof, ridge along x or z.
void House(Pieces& p, Vec3 base, Vec3 size, Color wall, Color roof, bool ridgeAlongX);
// A small shop: a box with an awning and a sign board over it.
void Shop(Pieces& p, Vec3 base, Vec3 size, Color wall, Color awning);
// A round tree: trunk and one or two leaf balls.
void Tree(Pieces& p, Vec3 base, float height, Color leaves, Dice& dice);
// A cedar: trunk and a tall dark cone.
void Cedar(Pieces& p, Vec3 base, float height, Color leaves);
// A utility pole with its cross-arm.
void Pole(Pieces& p, Vec3 base, float height);
// A flat slab on the ground (fields, plots, roads).
void Patch(Pieces& p, Vec3 center, Vec3 size, Color c);

inline const Color kRoofSlate = Rgb(66, 76, 96);
inline const Color kRoofBrown = Rgb(112, 72, 52);
inline const Color kRoofTerracotta = Rgb(176, 86, 56);
inline const Color kLeaves = Rgb(74, 132, 64);
inline const Color kCedar = Rgb(38, 84, 52);

}  // namespace scenes::line

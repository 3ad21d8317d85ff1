/*
 * Adds simple buildings, trees and poles to the caller's Pieces as boxes, cylinders, cones and
 * spheres. A base is the ground point under the middle of a piece, so upright parts are lifted by
 * half their height, and proportions follow the size passed in. The random state lives in the
 * caller's Dice: the tower and the round tree advance it, so adding, removing or reordering those
 * calls changes whatever is drawn later from the same Dice.
 */
#include "scenes/line/GroundKit.h"

#include <algorithm>

namespace scenes::line {

float Dice::Next() {
    // Unsigned wrap-around is part of the sequence. Only this line changes the state; the shifts
    // and multiply below just scramble a copy into the result.
    s_ = s_ * 747796405u + 2891336453u;
    uint32_t w = ((s_ >> ((s_ >> 28u) + 4u)) ^ s_) * 277803737u;
    w = (w >> 22u) ^ w;
    // A float holds the top 24 bits exactly, so the largest result is 16777215 / 16777216 and 1
    // never comes out.
    return static_cast<float>(w >> 8) / 16777216.0f;
}

void Tower(Pieces& p, Vec3 base, Vec3 size, Color tint, Dice& dice) {
    p.Mesh(TiledBox(size, {3.2f, 3.4f, 3.2f}), base + Vec3{0, size.y / 2, 0}, Quat::Identity(), Vec3::One(), tint, 1);
    const Color cap = Shade(tint, -0.35f);
    p.Box(base + Vec3{0, size.y + 0.3f, 0}, {size.x + 0.4f, 0.6f, size.z + 0.4f}, cap);
    // Rooftop plant rooms and, on the tall ones, a mast or a helipad.
    p.Box(base + Vec3{dice.Range(-0.2f, 0.2f) * size.x, size.y + 1.4f, dice.Range(-0.2f, 0.2f) * size.z},
          {size.x * 0.4f, 1.6f, size.z * 0.35f}, Rgb(150, 152, 156));
    // The draw happens only above 45, and half the time falls through to the helipad. A height of
    // 40 so takes two numbers from the dice, one of 50 takes three.
    if (size.y > 45 && dice.Chance(0.5f))
        p.Cylinder(base + Vec3{0, size.y + 5, 0}, 0.25f, 8, Rgb(190, 60, 50));
    else if (size.y > 35)
        p.Cylinder(base + Vec3{0, size.y + 0.7f, 0}, std::min(size.x, size.z) * 0.35f, 0.2f, Rgb(60, 160, 90), Quat::Identity(), 16);
}

void House(Pieces& p, Vec3 base, Vec3 size, Color wall, Color roof, bool ridgeAlongX) {
    p.Box(base + Vec3{0, size.y / 2, 0}, size, wall);
    const Quat r = ridgeAlongX ? Quat::Identity() : Quat::Euler(0, 90, 0);
    // The quarter turn swaps the roof's axes, so its size is swapped first: walls 8 by 6 with the
    // ridge along z need a roof of 6.8 by 8.9 before turning.
    const Vec3 roofSize = ridgeAlongX ? Vec3{size.x + 0.8f, size.y * 0.55f, size.z + 0.9f}
                                      : Vec3{size.z + 0.8f, size.y * 0.55f, size.x + 0.9f};
    p.Gable(base + Vec3{0, size.y, 0}, roofSize, roof, r);
    // A dark door and two windows on the side that faces the line.
    const float face = size.z / 2 + 0.02f;
    // Centred 0.02 outside the wall and 0.05 thick, the door stands clear of the wall surface and
    // does not flicker against it.
    p.Box(base + Vec3{size.x * 0.25f, size.y * 0.3f, -face}, {size.x * 0.18f, size.y * 0.55f, 0.05f}, Rgb(70, 55, 45));
    p.Box(base + Vec3{-size.x * 0.2f, size.y * 0.55f, -face}, {size.x * 0.22f, size.y * 0.22f, 0.05f}, Rgb(90, 120, 150));
    p.Box(base + Vec3{size.x * 0.2f, size.y * 0.55f, face}, {size.x * 0.22f, size.y * 0.22f, 0.05f}, Rgb(90, 120, 150));
}

void Shop(Pieces& p, Vec3 base, Vec3 size, Color wall, Color awning) {
    p.Box(base + Vec3{0, size.y / 2, 0}, size, wall);
    p.Box(base + Vec3{0, size.y + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f}, Shade(wall, -0.3f));
    for (float side : {-1.0f, 1.0f}) {
        p.Box(base + Vec3{0, size.y * 0.45f, side * (size.z / 2 + 0.6f)}, {size.x * 0.9f, 0.15f, 1.3f}, awning,
              Quat::Euler(side * 12, 0, 0));
        p.Box(base + Vec3{0, size.y * 0.72f, side * (size.z / 2 + 0.05f)}, {size.x * 0.7f, size.y * 0.2f, 0.1f},
              Shade(awning, 0.5f));
        p.Box(base + Vec3{0, size.y * 0.2f, side * (size.z / 2 + 0.03f)}, {size.x * 0.8f, size.y * 0.35f, 0.05f},
              Rgb(150, 180, 200));
    }
}

void Tree(Pieces& p, Vec3 base, float height, Color leaves, Dice& dice) {
    p.Cylinder(base + Vec3{0, height * 0.25f, 0}, height * 0.06f, height * 0.5f, Rgb(105, 78, 56), Quat::Identity(), 6);
    const float r = height * 0.38f;
    // The tint comes from the position, not the dice, so it costs no draw. The ball starts at
    // about a third of the height and hides the trunk's top, which ends at half.
    p.Sphere(base + Vec3{0, height * 0.65f, 0}, {r * 2, r * 1.7f, r * 2}, Vary(leaves, static_cast<int>(base.x * 7 + base.z), 0.12f), 7);
    if (dice.Chance(0.5f))
        p.Sphere(base + Vec3{r * 0.5f, height * 0.8f, r * 0.3f}, {r * 1.3f, r * 1.1f, r * 1.3f}, Shade(leaves, 0.08f), 6);
}

void Cedar(Pieces& p, Vec3 base, float height, Color leaves) {
    p.Cylinder(base + Vec3{0, height * 0.1f, 0}, height * 0.04f, height * 0.2f, Rgb(95, 66, 48), Quat::Identity(), 5);
    p.Cone(base + Vec3{0, height * 0.58f, 0}, height * 0.16f, height * 0.85f,
           Vary(leaves, static_cast<int>(base.x * 13 + base.z * 3), 0.1f), 7);
}

void Pole(Pieces& p, Vec3 base, float height) {
    p.Cylinder(base + Vec3{0, height / 2, 0}, 0.16f, height, Rgb(128, 120, 108), Quat::Identity(), 6);
    p.Box(base + Vec3{0, height - 0.6f, 0}, {0.16f, 0.16f, 2.2f}, Rgb(90, 86, 80));
    p.Cylinder(base + Vec3{0, height - 1.6f, 0.35f}, 0.22f, 0.6f, Rgb(120, 124, 130), Quat::Identity(), 6);
}

// The given y is the slab's underside: y = -0.4 with a thickness of 0.4 puts the top at 0.
void Patch(Pieces& p, Vec3 center, Vec3 size, Color c) { p.Box(center + Vec3{0, size.y / 2, 0}, size, c); }

}  // namespace scenes::line

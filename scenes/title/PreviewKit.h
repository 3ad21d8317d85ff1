#pragma once
// Building blocks of the title's route preview: merged meshes of boxes, prisms, cylinders, cones and balls,
// built once per name and shared, and repeatable random numbers so the scenery is the same every time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
class GameObject;
class Transform;
class Mesh;
}  // namespace engine

namespace scenes::title {

using engine::Color;
using engine::Quat;
using engine::Vec3;

constexpr Color Rgb(unsigned r, unsigned g, unsigned b) { return Color::FromRGBA8(r, g, b); }
// A colour a little lighter (amount > 0) or darker.
Color Shade(Color c, float amount);
// A colour varied a little by `n`: neighbouring faces of one kind do not look cloned.
Color Vary(Color c, int n, float amount = 0.06f);

class Dice {
public:
    explicit Dice(uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
    float Next();  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    bool Chance(float p) { return Next() < p; }

private:
    uint32_t s_;
};

// Pieces of one merged mesh; positions are centres unless a name says otherwise.
class Pieces {
public:
    void Box(Vec3 center, Vec3 size, Color c, Quat r = Quat::Identity());
    // A triangular prism along x (a gable roof): `size` is its bounding box, the ridge on top.
    void Roof(Vec3 center, Vec3 size, Color c, bool ridgeAlongX = true);
    // Upright; `base` is the centre of the bottom.
    void Cylinder(Vec3 base, float radius, float height, Color c, int segments = 12);
    void Cone(Vec3 base, float radius, float height, Color c, int segments = 12);
    void Ball(Vec3 center, Vec3 size, Color c);
    std::shared_ptr<engine::Mesh> Build(std::string name) const;
    bool empty() const { return list_.empty(); }

private:
    std::vector<engine::MeshPiece> list_;
};

// The mesh `name`, filled and merged on first use only.
std::shared_ptr<engine::Mesh> Shared(const std::string& name, const std::function<void(Pieces&)>& fill);

// An object drawing `mesh` with the shared solid material; scenery far from the line casts no shadow.
engine::GameObject* MeshObject(std::string name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               Vec3 position = {}, bool castsShadow = true);

// A few buildings: towers with window bands, mid-rise blocks, houses with roofs, trees.
void Tower(Pieces& p, Vec3 base, Vec3 size, Color wall, int n);
void Block(Pieces& p, Vec3 base, Vec3 size, Color wall, int n);
void House(Pieces& p, Vec3 base, Vec3 size, Color wall, Color roof, bool ridgeAlongX);
void Tree(Pieces& p, Vec3 base, float height, Color leaves);
void Cedar(Pieces& p, Vec3 base, float height);

// The panel's layout, world units: the panel runs from x = 0 to kPanelLength; the deck top is y = 0.
inline constexpr float kPanelLength = 60;
inline constexpr float kDeckHalfWidth = 6;
inline constexpr float kGroundY = -6;

}  // namespace scenes::title

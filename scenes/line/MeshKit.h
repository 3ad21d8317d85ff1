#pragma once
// Building blocks of the line's scenery: shared unit shapes, merged piece lists, the palette of shared
// materials, and small helpers for scene objects. Everything goes through the mesh and material libraries,
// so copies of a template share their geometry and draw instanced.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

namespace scenes::line {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using engine::kPi;

Color Rgb(int r, int g, int b, int a = 255);
// The colour lightened (amount > 0) or darkened (amount < 0) by a fraction.
Color Shade(Color c, float amount);
// A small, repeatable variation of a colour, so that flat faces next to each other never look the same.
Color Vary(Color c, int seed, float amount = 0.06f);

// Unit shapes (size 1, centred), shared by name.
std::shared_ptr<engine::Mesh> UnitBox();
// The unit box without its bottom face.
std::shared_ptr<engine::Mesh> UnitBlock();
std::shared_ptr<engine::Mesh> UnitCylinder(int segments = 12);
std::shared_ptr<engine::Mesh> UnitCone(int segments = 12);
std::shared_ptr<engine::Mesh> UnitSphere(int segments = 10);
// A gable: a triangular prism with its ridge along x, base 1 x 1 at y = 0, ridge at y = 1.
std::shared_ptr<engine::Mesh> UnitPrism();
// A pyramid roof: base 1 x 1 at y = 0, apex at y = 1.
std::shared_ptr<engine::Mesh> UnitPyramid();
// A box whose uvs repeat every `tile` units on its four sides (window grids); top and bottom get uv 0.
std::shared_ptr<engine::Mesh> TiledBox(Vec3 size, Vec3 tile);
// A flat five-pointed star, points `outer` and notches `inner` from its centre in the x-y plane, with a ridge
// `half` deep on each face; its facets alternate between the two colours, point by point.
std::shared_ptr<engine::Mesh> RidgedStar(const char* name, float outer, float inner, float half, Color point,
                                         Color notch);

// A mesh built once by name.
std::shared_ptr<engine::Mesh> Shared(std::string_view name, const std::function<std::shared_ptr<engine::Mesh>()>& build);

// A list of pieces merged into one mesh. Submesh 0 is drawn lit with vertex colours; the others with the
// materials the caller gives the renderer.
class Pieces {
public:
    Pieces& Box(Vec3 center, Vec3 size, Color c, Quat r = Quat::Identity(), int submesh = 0);
    // A box lying on something, upright: its bottom face, which nothing ever sees, is left out.
    Pieces& Block(Vec3 center, Vec3 size, Color c);
    Pieces& Cylinder(Vec3 center, float radius, float height, Color c, Quat r = Quat::Identity(), int segments = 12,
                     int submesh = 0);
    Pieces& Cone(Vec3 center, float radius, float height, Color c, int segments = 12, Quat r = Quat::Identity());
    Pieces& Sphere(Vec3 center, Vec3 size, Color c, int segments = 10);
    // A gable roof standing on `base` (its centre at the eaves), ridge along the x of `r`.
    Pieces& Gable(Vec3 base, Vec3 size, Color c, Quat r = Quat::Identity());
    Pieces& Pyramid(Vec3 base, Vec3 size, Color c, Quat r = Quat::Identity());
    Pieces& Mesh(std::shared_ptr<const engine::Mesh> mesh, Vec3 position, Quat r, Vec3 scale, Color c, int submesh = 0);
    // Everything of `other`, moved by (position, rotation).
    Pieces& Add(const Pieces& other, Vec3 position, Quat r = Quat::Identity());

    std::shared_ptr<engine::Mesh> Build(std::string name) const;
    bool empty() const { return list_.empty(); }

private:
    std::vector<engine::MeshPiece> list_;
};

// Shared materials: "Lit" draws vertex colours with the sun; "Windows" adds the window-grid texture;
// "Glow" ignores light (lamps, signals); "Water" flows; "Sign" is the white of station boards.
std::shared_ptr<engine::Material> LitMaterial();
std::shared_ptr<engine::Material> WindowMaterial();
std::shared_ptr<engine::Material> GlowMaterial();
std::shared_ptr<engine::Material> WaterMaterial();
// Coins: lit, but glowing a little so they read as gold even in shade.
std::shared_ptr<engine::Material> PickupMaterial();
std::shared_ptr<engine::Material> ShadowFreeMaterial();

// A child object that draws `mesh` with the given materials (submesh i with material i).
GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::vector<std::shared_ptr<engine::Material>> materials = {}, Vec3 position = {},
                       Quat rotation = Quat::Identity());
// A child object with only a trigger box (and a tag).
GameObject* TriggerBox(const char* name, Transform* parent, Vec3 center, Vec3 size, const char* tag = nullptr);

}  // namespace scenes::line

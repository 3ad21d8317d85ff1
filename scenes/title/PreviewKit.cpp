/*
 * Builds coloured low-poly scenery by listing scaled unit shapes in a Pieces and merging the list
 * into one mesh. The unit shapes and the merged meshes both come from MeshLibrary by name, so the
 * name alone decides which mesh a caller gets. Tower, Block, House, Tree and Cedar append to the
 * Pieces they are handed, Shared runs such a filling function and merges the result, and
 * MeshObject puts a mesh into the scene. Colour variation depends on an integer index, so a
 * rebuilt mesh looks the same.
 */
#include "scenes/title/PreviewKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/SharedAssets.h"

namespace scenes::title {

namespace {
std::shared_ptr<engine::Mesh> Unit(const char* name, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    return engine::MeshLibrary::Get(name, make);
}
std::shared_ptr<engine::Mesh> UnitBox() {
    return Unit("Title/Unit/Box", [] { return engine::MeshBuilder::Box({1, 1, 1}); });
}
std::shared_ptr<engine::Mesh> UnitBall() {
    return Unit("Title/Unit/Ball", [] { return engine::MeshBuilder::Sphere(0.5f, 10, 7); });
}
// Only two meshes exist: up to 8 segments gives 8, anything above gives 16, so the default of 12
// draws 16. The name and the builder must switch at the same threshold, or a name could hold the
// wrong shape.
std::shared_ptr<engine::Mesh> UnitCylinder(int segments) {
    return Unit(segments <= 8 ? "Title/Unit/Cylinder8" : "Title/Unit/Cylinder16",
                [segments] { return engine::MeshBuilder::Cylinder(0.5f, 1, segments <= 8 ? 8 : 16); });
}
std::shared_ptr<engine::Mesh> UnitCone(int segments) {
    return Unit(segments <= 8 ? "Title/Unit/Cone8" : "Title/Unit/Cone16",
                [segments] { return engine::MeshBuilder::Cone(0.5f, 1, segments <= 8 ? 8 : 16); });
}
}  // namespace

Color Shade(Color c, float amount) {
    // A positive amount moves each channel towards 1 by that fraction, a negative one scales it
    // towards 0: 0.5 becomes 0.6 at 0.2 and 0.4 at -0.2. Alpha is kept.
    auto f = [amount](float v) { return std::clamp(amount > 0 ? v + (1 - v) * amount : v * (1 + amount), 0.0f, 1.0f); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Color Vary(Color c, int n, float amount) {
    // The unsigned product wraps and scatters neighbouring indices; bits 8 to 15 then map to
    // -1..1. For n = 0 that is -1, the full darkening; for n = 1 the byte is 121, about -0.05,
    // almost no change.
    const uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
    const float t = static_cast<float>((h >> 8) & 0xff) / 255.0f * 2 - 1;
    return Shade(c, t * amount);
}

float Dice::Next() {
    s_ = s_ * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(s_ >> 8) / 16777216.0f;
}

void Pieces::Box(Vec3 center, Vec3 size, Color c, Quat r) {
    list_.push_back(engine::MeshPiece::At(UnitBox(), center, r, size, c));
}

void Pieces::Roof(Vec3 center, Vec3 size, Color c, bool ridgeAlongX) {
    // Two slabs leaning together; the ridge runs along x or z.
    const float h = size.y, half = (ridgeAlongX ? size.z : size.x) / 2, length = ridgeAlongX ? size.x : size.z;
    // Each slab is as long as the hypotenuse over half the span: 4 across and 3 high gives 5,
    // tilted about 36.9 degrees. The extra 0.2 closes the ridge and lets the eaves stick out
    // slightly past `size`.
    const float slope = std::sqrt(half * half + h * h);
    const float angle = std::atan2(h, half) * engine::kRad2Deg;
    const Vec3 base = center - Vec3{0, h / 2, 0};
    // Slab centres lie halfway along each slope. The tilt signs differ by axis because a positive
    // turn about x lowers +z, while one about z raises +x.
    for (float side : {-1.0f, 1.0f}) {
        if (ridgeAlongX)
            Box(base + Vec3{0, h / 2, side * half / 2}, {length, 0.22f, slope + 0.2f}, c,
                Quat::Euler(side * angle, 0, 0));
        else
            Box(base + Vec3{side * half / 2, h / 2, 0}, {slope + 0.2f, 0.22f, length}, c,
                Quat::Euler(0, 0, -side * angle));
    }
}

void Pieces::Cylinder(Vec3 base, float radius, float height, Color c, int segments) {
    // The unit shape has radius 0.5 and height 1, so the scale is the diameter and the height; the
    // lift by half the height turns the bottom point into a centre.
    list_.push_back(engine::MeshPiece::At(UnitCylinder(segments), base + Vec3{0, height / 2, 0}, Quat::Identity(),
                                          {radius * 2, height, radius * 2}, c));
}

void Pieces::Cone(Vec3 base, float radius, float height, Color c, int segments) {
    list_.push_back(engine::MeshPiece::At(UnitCone(segments), base + Vec3{0, height / 2, 0}, Quat::Identity(),
                                          {radius * 2, height, radius * 2}, c));
}

void Pieces::Ball(Vec3 center, Vec3 size, Color c) {
    list_.push_back(engine::MeshPiece::At(UnitBall(), center, Quat::Identity(), size, c));
}

std::shared_ptr<engine::Mesh> Pieces::Build(std::string name) const {
    return engine::MeshBuilder::Merge(list_, std::move(name));
}

std::shared_ptr<engine::Mesh> Shared(const std::string& name, const std::function<void(Pieces&)>& fill) {
    // A later call with the same name gets the first mesh even if `fill` differs, so whatever
    // changes the shape must also change the name.
    return engine::MeshLibrary::Get(name, [&] {
        Pieces p;
        fill(p);
        return p.Build(name);
    });
}

engine::GameObject* MeshObject(std::string name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               Vec3 position, bool castsShadow) {
    auto* g = engine::GameObject::Create(std::move(name), parent);
    g->transform().localPosition = position;
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* r = g->AddComponent<engine::MeshRenderer>(SolidMaterial());
    if (!castsShadow) r->shadowCastingMode = engine::ShadowCastingMode::Off;
    return g;
}

void Tower(Pieces& p, Vec3 base, Vec3 size, Color wall, int n) {
    const Color w = Vary(wall, n);
    p.Box(base + Vec3{0, size.y / 2, 0}, size, w);
    // Window bands: darker glass every few metres, proud of the wall by a hair.
    const Color glass = Shade(Rgb(70, 100, 140), (n % 3) * 0.08f);
    // A 22-unit tower gets six bands, from 2.2 to 19.2. Stopping 1 below the top keeps the last
    // band, 0.55 to each side of its centre, under the roof line.
    for (float y = 2.2f; y < size.y - 1; y += 3.4f)
        p.Box(base + Vec3{0, y, 0}, {size.x + 0.06f, 1.1f, size.z + 0.06f}, glass);
    p.Box(base + Vec3{0, size.y + 0.4f, 0}, {size.x * 0.5f, 0.8f, size.z * 0.5f}, Shade(w, -0.2f));
}

void Block(Pieces& p, Vec3 base, Vec3 size, Color wall, int n) {
    const Color w = Vary(wall, n);
    p.Box(base + Vec3{0, size.y / 2, 0}, size, w);
    for (float y = 1.6f; y < size.y - 0.5f; y += 2.2f)
        p.Box(base + Vec3{0, y, 0}, {size.x + 0.05f, 0.7f, size.z + 0.05f}, Rgb(96, 118, 146));
    p.Box(base + Vec3{0, size.y + 0.1f, 0}, {size.x + 0.2f, 0.2f, size.z + 0.2f}, Shade(w, -0.15f));
}

void House(Pieces& p, Vec3 base, Vec3 size, Color wall, Color roof, bool ridgeAlongX) {
    p.Box(base + Vec3{0, size.y / 2, 0}, size, wall);
    // The roof is 0.6 of the wall height and overhangs 0.25 on each side; raising its centre by
    // half its own height rests it on the walls.
    const Vec3 roofSize{size.x + 0.5f, size.y * 0.6f, size.z + 0.5f};
    p.Roof(base + Vec3{0, size.y + roofSize.y / 2, 0}, roofSize, roof, ridgeAlongX);
}

void Tree(Pieces& p, Vec3 base, float height, Color leaves) {
    p.Cylinder(base, 0.18f, height * 0.45f, Rgb(100, 72, 48), 8);
    // The crown spans about 0.35 to 0.9 of the height, hiding the trunk's end at 0.45, so a tree
    // stands a little lower than `height`.
    p.Ball(base + Vec3{0, height * 0.62f, 0}, {height * 0.62f, height * 0.55f, height * 0.62f}, leaves);
}

void Cedar(Pieces& p, Vec3 base, float height) {
    p.Cylinder(base, 0.15f, height * 0.25f, Rgb(96, 70, 46), 8);
    p.Cone(base + Vec3{0, height * 0.2f, 0}, height * 0.22f, height * 0.8f, Rgb(38, 86, 54), 8);
}

}  // namespace scenes::title

/*
 * Turns simple shapes into the meshes, materials and objects of the line. Solids one unit in size
 * are requested from a library by name; Pieces records placed, scaled and coloured uses of them,
 * and nothing is merged until Build joins the list into one mesh. MeshObject then puts such a mesh
 * into the scene with its materials. Boxes, cylinders, cones and spheres are placed by their
 * centre, but gables and pyramids by the middle of their underside, so a roof goes directly at the
 * height of the wall's top.
 */
#include "scenes/line/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/BoxCollider.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace scenes::line {

Color Rgb(int r, int g, int b, int a) { return Color::FromRGBA8(r, g, b, a); }

Color Shade(Color c, float amount) {
    // Positive amounts move a channel towards white and negative ones towards black: 0.6 becomes
    // 0.8 at +0.5 and 0.48 at -0.2. The clamp covers amounts beyond 1 either way; alpha passes
    // unchanged.
    auto f = [&](float v) { return std::clamp(amount >= 0 ? v + (1 - v) * amount : v * (1 + amount), 0.0f, 1.0f); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Color Vary(Color c, int seed, float amount) {
    unsigned h = static_cast<unsigned>(seed) * 2654435761u;
    h ^= h >> 13;
    // Maps the remainder 0..999 to -1..1, so the colour shifts by at most amount either way. The
    // same seed gives the same shade each time; seed 0 hashes to 0 and so to t = -1, the darkest
    // shade for a positive amount.
    const float t = static_cast<float>(h % 1000u) / 999.0f * 2 - 1;
    return Shade(c, t * amount);
}

std::shared_ptr<engine::Mesh> Shared(std::string_view name, const std::function<std::shared_ptr<engine::Mesh>()>& build) {
    // The name is the key, so whatever changes the shape must be part of it, as the segment count
    // is for the round solids below.
    return engine::MeshLibrary::Get(name, build);
}

std::shared_ptr<engine::Mesh> UnitBox() {
    return Shared("Line/UnitBox", [] { return engine::MeshBuilder::Box(Vec3::One()); });
}
std::shared_ptr<engine::Mesh> UnitBlock() {
    return Shared("Line/UnitBlock", [] {
        auto box = engine::MeshBuilder::Box(Vec3::One());
        auto m = std::make_shared<engine::Mesh>("Block");
        // Every face has its own four corners: keep the faces whose normal does not point down.
        std::vector<uint32_t> moved(box->vertexCount(), UINT32_MAX);
        for (size_t t = 0; t + 2 < box->triangles.size(); t += 3) {
            if (box->normals[box->triangles[t]].y < -0.5f) continue;
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t v = box->triangles[t + k];
                if (moved[v] == UINT32_MAX) {
                    moved[v] = static_cast<uint32_t>(m->vertices.size());
                    m->vertices.push_back(box->vertices[v]);
                    m->normals.push_back(box->normals[v]);
                    m->colors.push_back(box->colors[v]);
                    m->uv.push_back(box->uv[v]);
                }
                m->triangles.push_back(moved[v]);
            }
        }
        m->RecalculateBounds();
        return m;
    });
}
std::shared_ptr<engine::Mesh> UnitCylinder(int segments) {
    return Shared("Line/UnitCylinder" + std::to_string(segments),
                  [=] { return engine::MeshBuilder::Cylinder(0.5f, 1, segments); });
}
std::shared_ptr<engine::Mesh> UnitCone(int segments) {
    return Shared("Line/UnitCone" + std::to_string(segments), [=] { return engine::MeshBuilder::Cone(0.5f, 1, segments); });
}
std::shared_ptr<engine::Mesh> UnitSphere(int segments) {
    // The rings follow at two thirds of the segments but never fall below 4: 14 segments give 9
    // rings, and 5 give 4 instead of 3.
    return Shared("Line/UnitSphere" + std::to_string(segments),
                  [=] { return engine::MeshBuilder::Sphere(0.5f, segments, std::max(4, segments * 2 / 3)); });
}

namespace {

void Vertex(engine::Mesh& m, Vec3 p, Vec3 n, engine::Vec2 uv = {}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(Color::White());
    m.uv.push_back(uv);
}

// A flat convex polygon of a convex solid, wound so that it faces away from `inside`.
void Outward(engine::Mesh& m, Vec3 inside, std::initializer_list<Vec3> points) {
    std::vector<Vec3> p(points);
    Vec3 n = engine::Cross(p[1] - p[0], p[2] - p[0]).Normalized();
    // Callers only need to list the points in order round the edge. The pyramid's underside {a, d,
    // c, b} first gives a normal of +y; its dot product with a - inside is -0.25, so points and
    // normal are turned over to face down. The first three points must not lie on one line.
    if (engine::Dot(n, p[0] - inside) < 0) {
        std::reverse(p.begin(), p.end());
        n = -n;
    }
    const auto base = static_cast<uint32_t>(m.vertices.size());
    // Each polygon gets vertices of its own, so neighbouring faces keep separate normals and the
    // edges stay hard.
    for (const Vec3& v : p) Vertex(m, v, n);
    // A fan from the first point, which suits convex outlines only: four points give the triangles
    // 0 1 2 and 0 2 3.
    for (uint32_t i = 1; i + 1 < p.size(); ++i) {
        m.triangles.push_back(base);
        m.triangles.push_back(base + i);
        m.triangles.push_back(base + i + 1);
    }
}

}  // namespace

// The ridge runs along x at y = 1 over a base centred on the origin at y = 0, so scaling sets
// length, height and width, and a quarter turn about y swings the ridge across.
std::shared_ptr<engine::Mesh> UnitPrism() {
    return Shared("Line/UnitPrism", [] {
        auto m = std::make_shared<engine::Mesh>("Prism");
        const float h = 0.5f;
        const Vec3 a{-h, 0, -h}, b{h, 0, -h}, c{h, 0, h}, d{-h, 0, h}, r0{-h, 1, 0}, r1{h, 1, 0};
        const Vec3 in{0, 0.3f, 0};
        Outward(*m, in, {a, b, r1, r0});  // slopes
        Outward(*m, in, {c, d, r0, r1});
        Outward(*m, in, {b, c, r1});  // gable ends
        Outward(*m, in, {d, a, r0});
        Outward(*m, in, {a, d, c, b});  // underside
        m->RecalculateBounds();
        return m;
    });
}

std::shared_ptr<engine::Mesh> UnitPyramid() {
    return Shared("Line/UnitPyramid", [] {
        auto m = std::make_shared<engine::Mesh>("Pyramid");
        const float h = 0.5f;
        const Vec3 a{-h, 0, -h}, b{h, 0, -h}, c{h, 0, h}, d{-h, 0, h}, top{0, 1, 0};
        const Vec3 in{0, 0.25f, 0};
        Outward(*m, in, {a, b, top});
        Outward(*m, in, {b, c, top});
        Outward(*m, in, {c, d, top});
        Outward(*m, in, {d, a, top});
        Outward(*m, in, {a, d, c, b});
        m->RecalculateBounds();
        return m;
    });
}

std::shared_ptr<engine::Mesh> RidgedStar(const char* name, float outer, float inner, float half, Color point,
                                         Color notch) {
    auto m = std::make_shared<engine::Mesh>(name);
    auto corner = [&](int i) {
        // Corner 0 points straight up and the rest follow at steps of 36 degrees, even ones on the
        // outer radius and odd ones on the inner, which makes five points.
        const float a = engine::kPi / 2 + static_cast<float>(i) * engine::kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        return Vec3{std::cos(a) * r, std::sin(a) * r, 0};
    };
    // Two faces meeting at a ridge: each point is a flat facet, front and back.
    for (int side = -1; side <= 1; side += 2) {
        const Vec3 tip{0, 0, static_cast<float>(side) * half};
        for (int i = 0; i < 10; ++i) {
            const Vec3 a = corner(i), b = corner((i + 1) % 10);
            Vec3 n = engine::Cross(b - a, tip - a).Normalized();
            // The star is not convex, but its centre at the origin lies behind each facet, so
            // comparing the normal with the facet's middle still tells outside from inside. Front
            // facets come out right as built; back ones are flipped, and their index order is
            // reversed to match.
            const bool flip = engine::Dot(n, (a + b + tip) * (1.0f / 3)) < 0;
            if (flip) n = -n;
            const auto base = static_cast<uint32_t>(m->vertices.size());
            const Color c = i % 2 == 0 ? point : notch;
            for (Vec3 v : {a, b, tip}) {
                m->vertices.push_back(v);
                m->normals.push_back(n);
                m->colors.push_back(c);
                m->uv.push_back({});
            }
            static constexpr uint32_t kFront[] = {0, 1, 2}, kBack[] = {0, 2, 1};
            for (uint32_t t : flip ? kBack : kFront) m->triangles.push_back(base + t);
        }
    }
    m->RecalculateBounds();
    return m;
}


std::shared_ptr<engine::Mesh> TiledBox(Vec3 size, Vec3 tile) {
    auto m = engine::MeshBuilder::Box(size);
    // The box builder's faces come in the order +x, -x, +y, -y, +z, -z, four vertices each.
    const float ux = size.z / std::max(tile.z, 0.01f), uz = size.x / std::max(tile.x, 0.01f);
    const float v = size.y / std::max(tile.y, 0.01f);
    auto scale = [&](size_t face, float u, float vv) {
        for (size_t i = face * 4; i < face * 4 + 4; ++i) m->uv[i] = {m->uv[i].x * u, m->uv[i].y * vv};
    };
    // Each side's uv axes come from the builder's quads: map them so that v runs up the wall.
    for (size_t face : {0u, 1u, 4u, 5u}) {
        for (size_t i = face * 4; i < face * 4 + 4; ++i) {
            const Vec3 p = m->vertices[i];
            const float along = (face < 2) ? (p.z / size.z + 0.5f) * ux : (p.x / size.x + 0.5f) * uz;
            m->uv[i] = {along, (p.y / size.y + 0.5f) * v};
        }
    }
    // Top and bottom collapse to the texture's corner (0, 0), which in the window texture belongs
    // to the frame, so roofs come out plain.
    scale(2, 0, 0);
    scale(3, 0, 0);
    return m;
}

// ---- pieces ----

Pieces& Pieces::Mesh(std::shared_ptr<const engine::Mesh> mesh, Vec3 position, Quat r, Vec3 scale, Color c, int submesh) {
    list_.push_back(engine::MeshPiece::At(std::move(mesh), position, r, scale, c, submesh));
    return *this;
}

Pieces& Pieces::Box(Vec3 center, Vec3 size, Color c, Quat r, int submesh) {
    return Mesh(UnitBox(), center, r, size, c, submesh);
}

Pieces& Pieces::Block(Vec3 center, Vec3 size, Color c) { return Mesh(UnitBlock(), center, Quat::Identity(), size, c); }

Pieces& Pieces::Cylinder(Vec3 center, float radius, float height, Color c, Quat r, int segments, int submesh) {
    return Mesh(UnitCylinder(segments), center, r, {radius * 2, height, radius * 2}, c, submesh);
}

Pieces& Pieces::Cone(Vec3 center, float radius, float height, Color c, int segments, Quat r) {
    return Mesh(UnitCone(segments), center, r, {radius * 2, height, radius * 2}, c);
}

Pieces& Pieces::Sphere(Vec3 center, Vec3 size, Color c, int segments) {
    return Mesh(UnitSphere(segments), center, Quat::Identity(), size, c);
}

Pieces& Pieces::Gable(Vec3 base, Vec3 size, Color c, Quat r) { return Mesh(UnitPrism(), base, r, size, c); }
Pieces& Pieces::Pyramid(Vec3 base, Vec3 size, Color c, Quat r) { return Mesh(UnitPyramid(), base, r, size, c); }

Pieces& Pieces::Add(const Pieces& other, Vec3 position, Quat r) {
    const engine::Mat4 m = engine::Mat4::TRS(position, r, Vec3::One());
    // The piece's own transform applies first and the placement after it, so the group turns about
    // its own origin and keeps its inner layout. Colours and submeshes are carried over as they
    // are.
    for (const auto& p : other.list_) list_.push_back({p.mesh, m * p.transform, p.color, p.submesh});
    return *this;
}

std::shared_ptr<engine::Mesh> Pieces::Build(std::string name) const {
    return engine::MeshBuilder::Merge(list_, std::move(name));
}

// ---- materials ----

namespace {
std::shared_ptr<engine::Texture2D> WindowGrid() {
    // Two windows by two floors per tile: dark glass with a light frame, a few lit panes.
    const int size = 32;
    auto tex = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each window is a 16 pixel cell with its pane at 3..13 in x and 4..12 in y; the rest
            // is frame, which meets the frame of the next tile at the edges.
            const int cx = x % 16, cy = y % 16;
            const bool frame = cx < 3 || cx > 13 || cy < 4 || cy > 12;
            const bool lit = (x / 16 + y / 16) % 2 == 0 && cy > 8;
            Color c = frame ? Rgb(236, 236, 232) : (lit ? Rgb(150, 180, 205) : Rgb(70, 95, 125));
            tex->SetPixel(x, y, c);
        }
    tex->filterMode = engine::FilterMode::Bilinear;
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Texture2D> Ripples() {
    const int size = 64;
    auto tex = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The waves nearly close over the 64 pixels: 64 * 0.39 is about 25, close to four
            // turns, and 64 * 0.2 is 12.8, close to two, so repeats join with little seam. w stays
            // within 0..1.
            const float w = 0.5f + 0.5f * std::sin(fx * 0.39f + std::sin(fy * 0.2f) * 2);
            tex->SetPixel(x, y, Color{0.16f + 0.16f * w, 0.42f + 0.2f * w, 0.62f + 0.2f * w, 1});
        }
    tex->Apply();
    return tex;
}
}  // namespace

std::shared_ptr<engine::Material> LitMaterial() {
    // The material is shared under its name like the meshes, so a property changed on it shows on
    // every object that uses it.
    return engine::MaterialLibrary::Get("Line/Lit", [] {
        auto m = engine::Material::Create("Standard", Color::White(), "Line/Lit");
        m->SetFloat("_Glossiness", 0.1f);
        return m;
    });
}

std::shared_ptr<engine::Material> WindowMaterial() {
    return engine::MaterialLibrary::Get("Line/Windows", [] {
        auto m = engine::Material::Create("Standard", Color::White(), "Line/Windows");
        m->mainTexture = WindowGrid();
        m->SetFloat("_Glossiness", 0.35f);
        return m;
    });
}

std::shared_ptr<engine::Material> GlowMaterial() {
    return engine::MaterialLibrary::Get("Line/Glow", [] { return engine::Material::Create("Unlit/Color", Color::White(), "Line/Glow"); });
}

std::shared_ptr<engine::Material> WaterMaterial() {
    return engine::MaterialLibrary::Get("Line/Water", [] {
        auto m = engine::Material::Create("Custom/Water", Color::White(), "Line/Water");
        m->mainTexture = Ripples();
        m->mainTextureScale = {6, 6};
        m->SetFloat("_FlowSpeedX", 0.0f);
        m->SetFloat("_FlowSpeedY", -0.4f);
        return m;
    });
}

std::shared_ptr<engine::Material> PickupMaterial() {
    return engine::MaterialLibrary::Get("Line/Pickup", [] {
        auto m = engine::Material::Create("Standard", Color::White(), "Line/Pickup");
        m->SetFloat("_Glossiness", 0.6f);
        m->SetColor("_EmissionColor", Color{0.32f, 0.24f, 0.04f, 1});
        return m;
    });
}

std::shared_ptr<engine::Material> ShadowFreeMaterial() {
    return engine::MaterialLibrary::Get("Line/Unlit", [] {
        return engine::Material::Create("Unlit/UnlitShadow", Color::White(), "Line/Unlit");
    });
}

// ---- objects ----

GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::vector<std::shared_ptr<engine::Material>> materials, Vec3 position, Quat rotation) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().localPosition = position;
    g->transform().localRotation = rotation;
    // An empty list falls back to the plain material, so the renderer is not left without one.
    if (materials.empty()) materials.push_back(LitMaterial());
    g->AddComponent<engine::MeshFilter>(std::move(mesh));
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    return g;
}

GameObject* TriggerBox(const char* name, Transform* parent, Vec3 center, Vec3 size, const char* tag) {
    GameObject* g = GameObject::Create(name, parent);
    if (tag) g->tag = tag;
    // The centre goes into the collider rather than the transform, so the object itself is not
    // moved to it.
    auto* box = g->AddComponent<engine::BoxCollider>(size, center);
    box->isTrigger = true;
    return g;
}

}  // namespace scenes::line

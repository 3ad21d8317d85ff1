/*
 * Measures how visible the runner is from a camera. RunnerBounds merges the runner's opaque meshes
 * into one box; its projected corners give the on-screen and banner shares, and 45 points inside
 * it each get a ray from the eye. Meshes that pass the cheap filters become candidates with a
 * triangle tree from TreeOf, which Nearest searches in the mesh's own space. Trees are kept
 * between calls and rebuilt when a mesh's version changes, while the points and candidates are
 * refilled by each Measure that finds a runner box.
 */
#include "cameras/RunnerView.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdService.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shader.h"
#include "player/TrainCars.h"

namespace MyGame {

namespace {
using engine::Vec3;

constexpr uint32_t kLeafTriangles = 4;

Vec3 Min3(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max3(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
float Axis(Vec3 v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// A renderer without a material or shader counts as not opaque, so it neither widens the runner's
// box nor hides it.
bool Opaque(const engine::Renderer& r) {
    const auto material = r.sharedMaterial();
    return material && material->shader() && !material->shader()->transparent();
}

bool Within(const engine::Transform* t, const engine::Transform& root) {
    for (; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

// Entry and exit of the segment from + d * [0, 1] through the box; false when it misses.
bool SegmentBox(Vec3 from, Vec3 d, Vec3 lo, Vec3 hi, float limit) {
    // Each axis narrows the stretch [t0, t1] in which the segment is inside the box; once it is
    // empty, the box is missed. From x 0 with d.x 10, a box from 2 to 4 leaves 0.2 to 0.4. `limit`
    // cuts off boxes that begin beyond a hit already found.
    float t0 = 0, t1 = limit;
    for (int a = 0; a < 3; ++a) {
        const float o = Axis(from, a), v = Axis(d, a), l = Axis(lo, a), h = Axis(hi, a);
        // No movement along this axis, so dividing is out: the start must already lie between the
        // two faces.
        if (std::abs(v) < 1e-12f) {
            if (o < l || o > h) return false;
            continue;
        }
        float n = (l - o) / v, f = (h - o) / v;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

// Where the segment meets the triangle, as a share of the segment; both faces count.
float SegmentTriangle(Vec3 from, Vec3 d, Vec3 a, Vec3 b, Vec3 c) {
    // The Möller-Trumbore test: u and v place the hit within the triangle, t along the segment. A
    // miss returns 2, which can't win in Nearest because its best starts at 1.
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = engine::Cross(d, e2);
    const float det = engine::Dot(e1, p);
    // The segment runs parallel to the triangle's plane, or the triangle has no area.
    if (std::abs(det) < 1e-12f) return 2;
    const float inv = 1 / det;
    const Vec3 s = from - a;
    const float u = engine::Dot(s, p) * inv;
    if (u < 0 || u > 1) return 2;
    const Vec3 q = engine::Cross(s, e1);
    const float v = engine::Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return 2;
    const float t = engine::Dot(e2, q) * inv;
    return t >= 0 ? t : 2;
}
// The share of the viewport box [x0, x1] x [y0, y1] that the banner on screen covers.
float BannerShare(const engine::Camera& camera, float x0, float y0, float x1, float y1) {
    const std::optional<engine::Rect> banner = engine::ads::AdService::Get().BannerRect();
    const engine::Rect view = camera.pixelRect();
    if (!banner || camera.targetTexture || view.width <= 0 || view.height <= 0) return 0;
    // The banner is brought into viewport units first. The box must have an area, since the result
    // is divided by it; Measure checks that before calling. A full-width banner up to 0.1 over a
    // box 0.4 wide and 0 to 0.5 high covers 0.2 of it.
    const float bx0 = (banner->x - view.x) / view.width, bx1 = (banner->x + banner->width - view.x) / view.width;
    const float by0 = (banner->y - view.y) / view.height, by1 = (banner->y + banner->height - view.y) / view.height;
    const float w = std::max(0.0f, std::min(x1, bx1) - std::max(x0, bx0));
    const float h = std::max(0.0f, std::min(y1, by1) - std::max(y0, by0));
    return (w * h) / ((x1 - x0) * (y1 - y0));
}
}  // namespace

bool RunnerView::RunnerBounds(const engine::GameObject& runner, engine::Bounds& out) {
    bool any = false;
    Vec3 lo{}, hi{};
    for (auto* r : runner.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!Opaque(*r) || !r->mesh()) continue;
        // The coupled cars trail the train: its place is the lead car's alone.
        if (r->gameObject().tag == Trevik::Kelvor::TrainCars::kCarTag) continue;
        const engine::Bounds b = r->bounds();
        // The first mesh sets the box outright, so the zero start values never stretch it to the
        // origin.
        lo = any ? Min3(lo, b.min()) : b.min();
        hi = any ? Max3(hi, b.max()) : b.max();
        any = true;
    }
    if (any) out.SetMinMax(lo, hi);
    return any;
}

const RunnerView::Tree& RunnerView::TreeOf(const engine::Mesh& mesh) {
    // References to the map's elements survive later insertions, so candidates may keep pointers
    // to these trees while more meshes are added.
    Tree& tree = trees_[mesh.id()];
    if (!tree.nodes.empty() && tree.version == mesh.version()) return tree;
    tree.version = mesh.version();
    tree.nodes.clear();
    const uint32_t count = static_cast<uint32_t>(mesh.triangleCount());
    tree.order.resize(count);
    for (uint32_t i = 0; i < count; ++i) tree.order[i] = i;
    const auto& v = mesh.vertices;
    const auto& tri = mesh.triangles;
    auto corner = [&](uint32_t t, int k) { return v[tri[t * 3 + static_cast<uint32_t>(k)]]; };
    auto centre = [&](uint32_t t) { return (corner(t, 0) + corner(t, 1) + corner(t, 2)) / 3.0f; };
    tree.nodes.push_back({{}, {}, 0, count});
    // Splits nodes in place at the middle triangle along their longest side, until leaves are small.
    for (size_t n = 0; n < tree.nodes.size(); ++n) {
        // A copy, because the push_back calls below may move the vector's storage; results are
        // written back through tree.nodes[n].
        Node node = tree.nodes[n];
        Vec3 lo = count ? corner(tree.order[node.first], 0) : Vec3{}, hi = lo;
        for (uint32_t i = node.first; i < node.first + node.count; ++i)
            for (int k = 0; k < 3; ++k) {
                lo = Min3(lo, corner(tree.order[i], k));
                hi = Max3(hi, corner(tree.order[i], k));
            }
        tree.nodes[n].lo = lo;
        tree.nodes[n].hi = hi;
        if (node.count <= kLeafTriangles) continue;
        const Vec3 size = hi - lo;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        auto begin = tree.order.begin() + node.first;
        auto mid = begin + node.count / 2;
        // Only a partition around the middle is needed, not a full sort. Splitting by count keeps
        // the tree balanced even when centres coincide: 10 triangles become 5 and 5, then 2 and 3
        // each.
        std::nth_element(begin, mid, begin + node.count,
                         [&](uint32_t a, uint32_t b) { return Axis(centre(a), axis) < Axis(centre(b), axis); });
        const uint32_t half = node.count / 2;
        const auto children = static_cast<uint32_t>(tree.nodes.size());
        tree.nodes.push_back({{}, {}, node.first, half});
        tree.nodes.push_back({{}, {}, node.first + half, node.count - half});
        // From here `first` means the first child rather than a place in `order`, and count 0
        // tells Nearest so. The children must stay adjacent, as only the first is stored.
        tree.nodes[n].first = children;
        tree.nodes[n].count = 0;
    }
    return tree;
}

float RunnerView::Nearest(const engine::Mesh& mesh, const Tree& tree, Vec3 from, Vec3 to) {
    // The root of a mesh without triangles also has count 0 and would pass for an inner node, so
    // it must not reach the loop.
    if (tree.nodes.empty() || tree.order.empty()) return 1;
    const Vec3 d = to - from;
    float best = 1;
    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = tree.nodes[stack[--top]];
        // `best` shrinks with every closer hit, so nodes lying wholly beyond it are dropped
        // without testing their triangles.
        if (!SegmentBox(from, d, node.lo, node.hi, best)) continue;
        if (node.count == 0) {
            if (top + 2 > 64) continue;  // deeper than any tree of a few million triangles
            stack[top++] = node.first;
            stack[top++] = node.first + 1;
            continue;
        }
        for (uint32_t i = node.first; i < node.first + node.count; ++i) {
            const uint32_t t = tree.order[i] * 3;
            const float hit = SegmentTriangle(from, d, mesh.vertices[mesh.triangles[t]],
                                              mesh.vertices[mesh.triangles[t + 1]], mesh.vertices[mesh.triangles[t + 2]]);
            best = std::min(best, hit);
        }
    }
    return best;
}

RunnerViewFigures RunnerView::Measure(const engine::Camera& camera, const engine::GameObject& runner) {
    RunnerViewFigures f;
    engine::Bounds box;
    // Without a box all three figures stay 0, so an occlusion of 0 alone doesn't prove that the
    // runner is visible.
    if (!RunnerBounds(runner, box)) return f;
    const Vec3 lo = box.min(), hi = box.max();

    // On screen: the share of the projected box inside the picture.
    float sx0 = 1e30f, sy0 = 1e30f, sx1 = -1e30f, sy1 = -1e30f;
    bool behind = false;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 takes hi.x, lo.y and hi.z.
        const Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const Vec3 v = camera.WorldToViewportPoint(c);
        // A corner at or before the near plane has no usable projection, so both screen shares
        // stay 0; occlusion is still measured.
        if (v.z <= camera.nearClipPlane) behind = true;
        sx0 = std::min(sx0, v.x);
        sy0 = std::min(sy0, v.y);
        sx1 = std::max(sx1, v.x);
        sy1 = std::max(sy1, v.y);
    }
    if (!behind && sx1 > sx0 && sy1 > sy0) {
        const float w = std::max(0.0f, std::min(sx1, 1.0f) - std::max(sx0, 0.0f));
        const float h = std::max(0.0f, std::min(sy1, 1.0f) - std::max(sy0, 0.0f));
        // A box from -0.25 to 0.75 across and wholly inside in height gives 0.75.
        f.onScreen = (w * h) / ((sx1 - sx0) * (sy1 - sy0));
        f.bannerCovered = BannerShare(camera, sx0, sy0, sx1, sy1);
    }

    // Hidden: sample points inside the box, each a ray from the eye against what else is drawn.
    points_.clear();
    const Vec3 size = hi - lo;
    // Centres of n equal cells, then squeezed into the middle 80% of the box: of five along, the
    // first sits at 0.18 and the last at 0.82.
    auto at = [](int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); };
    for (int a = 0; a < kAlong; ++a)
        for (int c = 0; c < kAcross; ++c)
            for (int u = 0; u < kUp; ++u)
                points_.push_back({lo.x + size.x * (0.1f + 0.8f * at(a, kAlong)), lo.y + size.y * (0.1f + 0.8f * at(u, kUp)),
                                   lo.z + size.z * (0.1f + 0.8f * at(c, kAcross))});
    const Vec3 eye = camera.transform().position();
    const engine::Transform& root = runner.transform();
    // What could stand between the eye and any of the points: shown opaque meshes meeting the box around both.
    const Vec3 reachLo = Min3(eye, lo), reachHi = Max3(eye, hi);
    candidates_.clear();
    for (engine::Renderer* r : engine::RenderWorld::Get().renderers()) {
        if (!r->drawn() || !Opaque(*r) || !camera.Sees(r->gameObject().layer)) continue;
        auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
        const engine::Mesh* mesh = mr ? mr->mesh() : nullptr;
        if (!mesh || mesh->triangles.empty()) continue;
        const engine::Bounds b = mr->bounds();
        const Vec3 bl = b.min(), bh = b.max();
        if (bh.x < reachLo.x || bl.x > reachHi.x || bh.y < reachLo.y || bl.y > reachHi.y || bh.z < reachLo.z ||
            bl.z > reachHi.z)
            continue;
        // Covers the whole hierarchy under the runner, so coupled cars left out of the box don't
        // count as hiding it either. Coming before TreeOf, it also spares building trees for the
        // runner's own meshes.
        if (Within(&mr->transform(), root)) continue;
        // Moving the ray into mesh space costs two points per test instead of transforming every
        // triangle. Shares along a segment are unchanged by such a transform, so the hit can be
        // compared directly with the limit below.
        candidates_.push_back({mesh, &TreeOf(*mesh), bl, bh, mr->drawMatrix().Inverse()});
    }
    int hidden = 0;
    for (const Vec3& p : points_) {
        const Vec3 d = p - eye;
        for (const Candidate& c : candidates_) {
            if (!SegmentBox(eye, d, c.lo, c.hi, 1)) continue;
            // A hit in the last thousandth of the ray counts as the point itself, not as something
            // in front. The first mesh in the way settles the point, so it is counted once however
            // many overlap.
            if (Nearest(*c.mesh, *c.tree, c.toLocal.MultiplyPoint(eye), c.toLocal.MultiplyPoint(p)) < 0.999f) {
                ++hidden;
                break;
            }
        }
    }
    // Nine hidden points of 45 give 0.2.
    f.occluded = static_cast<float>(hidden) / static_cast<float>(points_.size());
    return f;
}

}  // namespace MyGame

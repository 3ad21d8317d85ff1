#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Camera;
class GameObject;
class Mesh;
}  // namespace engine

namespace MyGame {

// How well a camera shows the runner: `onScreen` is the share of the runner's box (projected) that lies
// inside the picture, `occluded` the share of points spread through the runner's body that something else
// drawn stands in front of, `bannerCovered` the share of the projected box under the ad banner that the
// ad service has on screen (0 without one): a train inside the picture may still be cut by the strip.
struct RunnerViewFigures {
    float onScreen = 0;
    float occluded = 0;
    float bannerCovered = 0;
};

// Measures RunnerViewFigures against the scene as drawn. Occlusion casts a ray from the camera to every
// sample point against the triangles of every shown opaque mesh other than the runner's own: the line's
// deck, wiring and scenery are each one merged mesh, so their boxes would hide the runner wherever it is.
// The triangles of each mesh are sorted into a bounding-volume tree once, when it is first met.
class RunnerView {
public:
    // The box around the runner's opaque meshes (its shadow disc and effects left out); false without one.
    static bool RunnerBounds(const engine::GameObject& runner, engine::Bounds& out);

    RunnerViewFigures Measure(const engine::Camera& camera, const engine::GameObject& runner);
    // Drops the trees of the meshes met so far (a new scene has its own).
    void ForgetMeshes() { trees_.clear(); }

    // Along the box's length, across it and up it; the points sit inside the box so that a tapering nose
    // or a rounded roof still holds most of them.
    static constexpr int kAlong = 5, kAcross = 3, kUp = 3;

private:
    struct Node {
        engine::Vec3 lo, hi;
        uint32_t first = 0, count = 0;  // leaf: triangles [first, first + count); inner: count 0, children first, first+1
    };
    struct Tree {
        uint64_t version = 0;
        std::vector<Node> nodes;
        std::vector<uint32_t> order;  // triangle numbers in leaf order
    };
    const Tree& TreeOf(const engine::Mesh& mesh);
    // The nearest hit of the segment from `from` to `to` (in the mesh's space) as a share of its length, or
    // 1 when nothing lies on it.
    static float Nearest(const engine::Mesh& mesh, const Tree& tree, engine::Vec3 from, engine::Vec3 to);

    struct Candidate {
        const engine::Mesh* mesh;
        const Tree* tree;
        engine::Vec3 lo, hi;
        engine::Mat4 toLocal;
    };

    std::unordered_map<uint64_t, Tree> trees_;
    std::vector<engine::Vec3> points_;
    std::vector<Candidate> candidates_;
};

}  // namespace MyGame

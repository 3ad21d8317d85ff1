#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: it keeps the object's recent world positions and draws a strip through
// them, facing the camera, from `startWidth`/`startColor` at the object to `endWidth`/`endColor` at its
// oldest point. Points older than `time` seconds (scaled time) fade off the end.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();

    float time = 0.5f;
    float startWidth = 0.5f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    // A new point is kept once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    // While false no points are added; those kept still age and fade.
    bool emitting = true;
    // Every kept point moves by this many world units per second: a trail on something that stands still
    // while the world scrolls past it streams away with the world.
    Vec3 drift{};

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const;
    void AddPosition(Vec3 world);
    void Clear() { points_.clear(); }

    void OnEnable() override;
    void LateUpdate() override;

    Bounds bounds() const override;
    const Mesh* DrawMesh(const Camera& camera) override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    void Age(double now, float dt);

    std::vector<Point> points_;  // oldest first
    Mesh strip_{"Trail"};
};

}  // namespace engine

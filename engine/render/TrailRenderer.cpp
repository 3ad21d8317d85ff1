#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
const std::shared_ptr<Material>& DefaultTrailMaterial() {
    static const auto m = Material::Create("Sprites/Default", Color::White(), "Default-Trail");
    return m;
}
}  // namespace

TrailRenderer::TrailRenderer() {
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    SetSharedMaterial(DefaultTrailMaterial());
}

Vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::AddPosition(Vec3 world) { points_.push_back({world, Time::time}); }

// A trail picked up again (a pooled effect) must not join its old strip to the new place.
void TrailRenderer::OnEnable() {
    Clear();
    // At most a point a frame lives for `time`: room for that at 60 frames a second up front, so the trail
    // does not grow its list a step at a time over its first frames.
    if (std::isfinite(time) && time > 0 && time < 60)
        points_.reserve(static_cast<size_t>(std::ceil(static_cast<double>(time) * 60)) + 2);
}

void TrailRenderer::Age(double now, float dt) {
    if (drift.x != 0 || drift.y != 0 || drift.z != 0)
        for (Point& p : points_) p.position += drift * dt;
    const auto dead = std::find_if(points_.begin(), points_.end(),
                                   [&](const Point& p) { return now - p.born <= static_cast<double>(time); });
    points_.erase(points_.begin(), dead);
}

void TrailRenderer::LateUpdate() {
    Age(Time::time, Time::deltaTime);
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (points_.empty() || (here - points_.back().position).Length() >= minVertexDistance) AddPosition(here);
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vec3{});
    for (const Point& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

const Mesh* TrailRenderer::DrawMesh(const Camera& camera) {
    strip_.vertices.clear();
    strip_.normals.clear();
    strip_.colors.clear();
    strip_.uv.clear();
    strip_.triangles.clear();
    // Newest first: the object itself while emitting, then the kept points back to the oldest.
    const Vec3 head = transform().position();
    const size_t kept = points_.size();
    const size_t count = kept + (emitting ? 1 : 0);
    if (count < 2) return nullptr;
    // Point i of the strip, counted from the newest; while emitting, 0 is the object itself.
    auto keptAt = [&](size_t i) -> const Point& { return points_[emitting ? kept - i : kept - 1 - i]; };
    auto at = [&](size_t i) { return emitting && i == 0 ? head : keptAt(i).position; };
    auto age = [&](size_t i) {
        if (emitting && i == 0) return 0.0f;
        const Point& p = keptAt(i);
        return time > 0 ? Clamp01(static_cast<float>((Time::time - p.born) / static_cast<double>(time))) : 1.0f;
    };
    const Vec3 eye = camera.transform().position();
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = at(i);
        const Vec3 along = (i + 1 < count ? at(i + 1) - p : p - at(i - 1)).Normalized();
        Vec3 side = Cross(along, eye - p).Normalized();
        if (side.SqrLength() == 0) side = Vec3::Up();
        const float t = age(i);
        const float halfWidth = Lerp(startWidth, endWidth, t) * 0.5f;
        const Color c = Lerp(startColor, endColor, t);
        const Vec3 toEye = (eye - p).Normalized();
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        strip_.vertices.push_back(p + side * halfWidth);
        strip_.vertices.push_back(p - side * halfWidth);
        strip_.normals.push_back(toEye);
        strip_.normals.push_back(toEye);
        strip_.colors.push_back(c);
        strip_.colors.push_back(c);
        strip_.uv.push_back({u, 1});
        strip_.uv.push_back({u, 0});
        if (i + 1 < count) {
            const auto v = static_cast<uint32_t>(i * 2);
            strip_.triangles.insert(strip_.triangles.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
        }
    }
    strip_.RecalculateBounds();
    return &strip_;
}

}  // namespace engine

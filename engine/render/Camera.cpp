/*
 * Converts points between world space, the viewport (0 to 1 across the camera's rectangle) and
 * target pixels, and builds the matrices for drawing. pixelRect is the base: aspect comes from it
 * unless overridden, and the screen conversions scale by it. The projection and
 * ViewportToWorldPoint share aspect, field of view and axisOffset, so a change to one must be
 * mirrored in the other. The camera also keeps a list of command buffers for each CameraEvent.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// The world is remembered so the destructor takes the camera out of the same one it joined.
Camera::Camera() : world_(&RenderWorld::Get()) { world_->Add(this); }
Camera::~Camera() { world_->Remove(this); }

// Searches on every call and takes the first match in the world's own list, not in render order.
// Null when no active, enabled camera has the tag.
Camera* Camera::main() {
    for (Camera* c : RenderWorld::Get().cameras())
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    RenderWorld::Get().CamerasInRenderOrder(out);
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width);
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height);
    // The viewport is kept inside the target, as a player would see it.
    const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    // The edges are clamped, not the size: x 0.5 with width 0.8 ends at 1, so on a target 1000
    // wide the result starts at 500 and is 500 wide. A rectangle wholly outside ends up with zero
    // size.
    const float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// An empty rectangle gives 1, which avoids a division by zero.
float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

// Only rotation and position go in, so scaling the object does not scale the view.
Mat4 Camera::worldToCameraMatrix() const {
    const Quat q = transform().rotation();
    const Vec3 p = transform().position();
    const Vec3 r = q * Vec3::Right(), u = q * Vec3::Up(), f = q * Vec3::Forward();
    return Mat4::ViewFromFrame(p, r, u, f);
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Clip space spans 2 across the view: the axis moves by twice its offset.
    const float dx = 2 * axisOffset.x, dy = 2 * axisOffset.y;
    if (orthographic) {
        Mat4 m = Mat4::Orthographic(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                    nearClipPlane, farClipPlane);
        // An orthographic w is 1, so the shift goes straight into the translation column. An
        // offset of 0.1 adds 0.2, a tenth of the view.
        m.m[12] += dx;
        m.m[13] += dy;
        return m;
    }
    // m[8] and m[9] are multiplied by view-space z, which is negative ahead. With dx = 0.2 and z =
    // -5, x gains 1, and dividing by w = 5 leaves the wanted 0.2.
    Mat4 m = Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
    // x and y over the depth ahead (w = -z): a constant there shifts every point alike.
    m.m[8] -= dx;
    m.m[9] -= dy;
    return m;
}

// The z returned is the distance along the camera's forward axis, not clip depth, which is what
// ViewportToWorldPoint takes back. It is negative behind the camera.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Mat4 vp = viewProjectionMatrix();
    const float* m = vp.m;
    const float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    const float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    const float depthAhead = Dot(world - transform().position(), transform().forward());
    return {(x / w + 1) * 0.5f, (y / w + 1) * 0.5f, depthAhead};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Quat q = transform().rotation();
    // Takes the axis shift out again: with an offset of 0.1 the view axis lies at 0.6, and (0.6 -
    // 0.1) * 2 - 1 = 0.
    const float nx = (viewport.x - axisOffset.x) * 2 - 1, ny = (viewport.y - axisOffset.y) * 2 - 1;
    // In perspective the half height grows with depth: 90 degrees at depth 10 gives 10. At depth 0
    // every viewport point falls on the camera's position.
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f) * viewport.z;
    const float halfWidth = halfHeight * aspect();
    return transform().position() + q * Vec3{nx * halfWidth, ny * halfHeight, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    // A rectangle without width or height has no position to divide out, so the middle is used.
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Perspective rays fan out from the camera through the near plane, so nearClipPlane must be
    // above 0 or the two points coincide. Orthographic rays all run parallel.
    const Vec3 dir = orthographic ? transform().forward() : (onNear - transform().position()).Normalized();
    return {onNear, dir};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportPointToRay({vx, vy});
}

// Null is ignored. A buffer added twice is listed twice.
void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (!buffer) return;
    commandBuffers_[static_cast<size_t>(event)].push_back(std::move(buffer));
}

// Removes every entry for this buffer under the event, repeats included; other events keep theirs.
void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
    std::erase(commandBuffers_[static_cast<size_t>(event)], buffer);
}

void Camera::RemoveCommandBuffers(CameraEvent event) { commandBuffers_[static_cast<size_t>(event)].clear(); }

void Camera::RemoveAllCommandBuffers() {
    for (auto& list : commandBuffers_) list.clear();
}

// This is the live list, not a copy: adding or removing buffers for the event while looping over
// it invalidates the loop.
const std::vector<std::shared_ptr<CommandBuffer>>& Camera::GetCommandBuffers(CameraEvent event) const {
    return commandBuffers_[static_cast<size_t>(event)];
}

// Counts entries, so one buffer under two events counts as 2.
int Camera::commandBufferCount() const {
    size_t n = 0;
    for (const auto& list : commandBuffers_) n += list.size();
    return static_cast<int>(n);
}

}  // namespace engine

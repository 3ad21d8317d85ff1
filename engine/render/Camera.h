#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class RenderWorld;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A camera: looks along its object's forward axis (+z) with +y up. It draws the renderers whose layer
// is in `cullingMask` into `targetTexture`, or onto the screen's `rect` (0..1 of the screen each way,
// origin bottom-left) when it has none.
//
// Matrices follow GL: worldToCameraMatrix() looks down -z (it mirrors z, so +x stays to the right on
// screen) and projectionMatrix() maps to clip space -1..1. Screen points are pixels from the bottom-left,
// with z the distance in front of the camera along its forward axis.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};
    uint32_t cullingMask = LayerMask::Everything;
    std::shared_ptr<RenderTexture> targetTexture;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    // Among cameras drawing to the same target, lower depths draw first.
    float depth = 0;
    // Where the point straight ahead lands, off the view's centre in shares of its width and height (x right,
    // y up); the picture moves with it, not squeezed. A view partly covered (a banner along its bottom edge)
    // keeps its framing in the part left uncovered. Viewport and screen points follow.
    Vec2 axisOffset{};

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras in drawing order (see RenderWorld::CamerasInRenderOrder).
    static std::vector<Camera*> allCameras();

    bool Sees(int layer) const { return (cullingMask & LayerMask::Bit(layer)) != 0; }

    // In pixels of the target (the texture, or the screen).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the view; set it to override, ResetAspect to follow the view again.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }

    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const { return worldToCameraMatrix().Inverse(); }
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Viewport points: 0..1 across the camera's view, z the distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }

    // Extra commands the backend runs at `event` of this camera's drawing, in the order added.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers();
    const std::vector<std::shared_ptr<CommandBuffer>>& GetCommandBuffers(CameraEvent event) const;
    int commandBufferCount() const;

private:
    RenderWorld* world_;
    float aspectOverride_ = 0;
    std::array<std::vector<std::shared_ptr<CommandBuffer>>, kCameraEventCount> commandBuffers_;
};

}  // namespace engine

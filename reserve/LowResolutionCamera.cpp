/*
 * SetResolution does all the work: Start calls it once, and Update calls it again when the wanted
 * weight differs from the applied one. It makes a new texture, points the main camera at it and
 * gives the sub-camera a fresh copy command. The sub-camera itself is made on the first call and
 * then reused.
 */
#include "reserve/LowResolutionCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"

namespace MyGame {

void LowResolutionCamera::Start() { SetResolution(_resolutionWeight); }

void LowResolutionCamera::Update() {
    if (_resolutionWeight != _currentResolutionWeight) SetResolution(_resolutionWeight);
}

void LowResolutionCamera::SetResolution(float weight) {
    // Both weights are set together, so Update sees no difference after a direct call and does not
    // rebuild again.
    _resolutionWeight = _currentResolutionWeight = weight;
    // A weight of 0 or less (or one that rounds a side to nothing) still gets a one-pixel texture: a camera
    // cannot draw into nothing.
    const int width = std::max(1, static_cast<int>(RESOLUTION.x * weight));
    const int height = std::max(1, static_cast<int>(RESOLUTION.y * weight));
    if (_renderTexture) _renderTexture->Release();
    _renderTexture = std::make_shared<engine::RenderTexture>(width, height, 24);
    _renderTexture->useMipMap = false;
    // Point filtering keeps the enlarged pixels hard-edged instead of blurring them.
    _renderTexture->filterMode = engine::FilterMode::Point;

    if (!_camera) _camera = GetComponent<engine::Camera>();
    if (engine::Camera* cam = _camera.get()) cam->targetTexture = _renderTexture;

    if (!_subCamera) {
        auto* sub = engine::GameObject::Create("SubCamera", &transform());
        auto* cam = sub->AddComponent<engine::Camera>();
        // With an empty mask and no clearing, this camera draws no objects and wipes nothing; it
        // is there to carry the copy.
        cam->cullingMask = 0;
        cam->clearFlags = engine::CameraClearFlags::Nothing;
        _subCamera = cam;
    }
    engine::Camera* sub = _subCamera.get();
    // The old buffer still refers to the previous texture. Left attached, it would go on copying
    // that one, and each weight change would add another copy.
    if (copy_) sub->RemoveCommandBuffer(engine::CameraEvent::AfterEverything, copy_);
    copy_ = std::make_shared<engine::CommandBuffer>("LowResolutionCopy");
    copy_->Blit(_renderTexture);
    sub->AddCommandBuffer(engine::CameraEvent::AfterEverything, copy_);
}

}  // namespace MyGame

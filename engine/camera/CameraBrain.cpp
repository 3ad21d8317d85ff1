#include "engine/camera/CameraBrain.h"

#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// Float frame times add up to a hair under the blend time; that hair must not cost a frame.
constexpr float kBlendEpsilon = 1e-4f;
}  // namespace

CameraBrain::CameraBrain() : registry_(&VirtualCameraRegistry::Get()) { registry_->Add(this); }
CameraBrain::~CameraBrain() { registry_->Remove(this); }

std::string CameraBrain::ActiveVirtualCameraName() const {
    const VirtualCamera* v = live_.get();
    return v ? v->gameObject().name : std::string();
}

float CameraBrain::BlendProgress() const {
    if (!blending_ || blend_.time <= 0) return 1;
    return Clamp01(blendElapsed_ / blend_.time);
}

std::string CameraBrain::BlendFromName() const { return blending_ ? blendFromName_ : std::string(); }

Camera* CameraBrain::outputCamera() const { return gameObject().GetComponent<Camera>(); }

CameraBlendDefinition CameraBrain::BlendFor(const std::string& from, const std::string& to) const {
    for (const auto& c : customBlends)
        if (c.from == from && c.to == to && !c.from.empty() && !c.to.empty()) return c.blend;
    for (const auto& c : customBlends)
        if (c.from.empty() && c.to == to) return c.blend;
    for (const auto& c : customBlends)
        if (c.from == from && c.to.empty()) return c.blend;
    return defaultBlend;
}

void CameraBrain::LateUpdate() { ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime); }

void CameraBrain::Switch(VirtualCamera* next) {
    VirtualCamera* previous = live_.get();
    const std::string fromName = liveName_;
    live_ = next;
    liveName_ = next ? next->gameObject().name : std::string();
    if (!next) {
        blending_ = false;
        return;
    }
    if (!hasOutput_) return;  // the first camera ever shown is a cut
    const CameraBlendDefinition def = BlendFor(fromName, next->gameObject().name);
    if (def.isCut()) {
        blending_ = false;
        return;
    }
    // Interrupting a blend starts the new one from what is on screen now; otherwise from the old camera,
    // which keeps moving for as long as it stays active.
    const bool fromMoving = !blending_ && previous && previous->isActiveAndEnabled();
    blendFrom_ = fromMoving ? previous : nullptr;
    blendFromState_ = output_;
    blendFromName_ = fromName;
    blend_ = def;
    blendElapsed_ = 0;
    blending_ = true;
}

void CameraBrain::ManualUpdate(float dt) {
    Camera* cam = outputCamera();
    const uint32_t mask = cam ? cam->cullingMask : LayerMask::Everything;
    registry_->UpdateAll(dt);

    VirtualCamera* best = registry_->Best(mask);
    if (best != live_.get()) Switch(best);
    VirtualCamera* live = live_.get();
    if (!live) {
        Apply(false);
        return;
    }

    CameraState state = live->State();
    if (blending_) {
        blendElapsed_ += dt;
        if (VirtualCamera* from = blendFrom_.get(); from && from->isActiveAndEnabled())
            blendFromState_ = from->State();
        if (blendElapsed_ >= blend_.time - kBlendEpsilon) {
            blending_ = false;
            blendFrom_ = nullptr;
        } else {
            state = Lerp(blendFromState_, state, blend_.Ease(blendElapsed_ / blend_.time));
        }
    }
    output_ = state;
    hasOutput_ = true;
    Apply(true);
}

void CameraBrain::Apply(bool haveState) {
    Transform& t = transform();
    // The shake of the last frame comes off first, so that it never builds up into the camera's place.
    Vec3 base = haveState ? output_.position : t.position() - appliedShake_;
    Vec3 shake{};
    if (const auto* listener = gameObject().GetComponent<ImpulseListener>(); listener && listener->isActiveAndEnabled())
        shake = listener->Displacement();
    t.SetPosition(base + shake);
    appliedShake_ = shake;
    if (!haveState) return;
    t.SetRotation(output_.rotation);
    if (Camera* cam = outputCamera()) {
        cam->fieldOfView = output_.lens.FieldOfView;
        cam->orthographicSize = output_.lens.OrthographicSize;
        cam->nearClipPlane = output_.lens.NearClipPlane;
        cam->farClipPlane = output_.lens.FarClipPlane;
    }
}

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class VirtualCamera;
class VirtualCameraRegistry;

// Drives the Camera on its object from the virtual cameras. In LateUpdate it updates the active virtual
// cameras, makes the best one live (highest priority, then the one activated last; only cameras on layers
// its camera sees count), blends to a newly live one by `defaultBlend` or a matching custom blend, and
// writes position, rotation and lens to the camera. An ImpulseListener on the same object adds its shake
// on top. With no active virtual camera the camera stays where it is.
class CameraBrain : public Component {
public:
    CameraBrain();
    ~CameraBrain() override;

    CameraBlendDefinition defaultBlend;
    // Searched in order: first an exact pair, then "any" to the camera, then the camera to "any".
    std::vector<CameraCustomBlend> customBlends;
    // Blends and damping run on real time, ignoring the time scale.
    bool ignoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    // The live camera's object name; the empty text when none is live.
    std::string ActiveVirtualCameraName() const;
    bool IsBlending() const { return blending_; }
    // Linear progress of the running blend, 0..1 (1 when not blending).
    float BlendProgress() const;
    // The object name of the camera being blended from (empty when not blending or it is gone).
    std::string BlendFromName() const;
    // What was written to the camera last, shake not included.
    const CameraState& output() const { return output_; }
    Camera* outputCamera() const;

    // The blend used from `from` to `to` (object names).
    CameraBlendDefinition BlendFor(const std::string& from, const std::string& to) const;

    void LateUpdate() override;
    // One step of `dt` seconds (LateUpdate runs this with the frame time).
    void ManualUpdate(float dt);

private:
    void Switch(VirtualCamera* next);
    void Apply(bool haveState);

    VirtualCameraRegistry* registry_;
    Ref<VirtualCamera> live_;
    std::string liveName_;  // kept, so a camera destroyed while live still names the blend away from it
    bool hasOutput_ = false;
    CameraState output_;
    // The running blend: from a still-active camera that keeps moving, or from a frozen state.
    bool blending_ = false;
    Ref<VirtualCamera> blendFrom_;
    std::string blendFromName_;
    CameraState blendFromState_;
    CameraBlendDefinition blend_;
    float blendElapsed_ = 0;
    Vec3 appliedShake_{};
};

}  // namespace engine

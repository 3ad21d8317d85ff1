#pragma once
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCameraRegistry;

// A camera placement that the CameraBrain on a real camera can show. Among the active ones the highest
// `Priority` is live (ties: the one activated last). Each frame it works out where the real camera would be:
//
// - Body: None keeps its object's own position; Follow places it at the `Follow` target plus
//   `FollowOffset`; Orbit does the same with the offset turned around the target's up axis by
//   `OrbitHeadingBias` + `OrbitHeading` degrees. `FollowBinding` says in which axes the offset counts.
//   `FollowDamping` (seconds, per world axis) lets it trail behind a moving target.
// - Aim: None keeps its object's own rotation; LookAt turns it towards the `LookAt` target (plus
//   `LookAtOffset`), eased over `AimDamping` seconds.
//
// It moves its own object there, so a placed camera and a following one read the same.
class VirtualCamera : public Component {
public:
    enum class BodyMode { None, Follow, Orbit };
    enum class AimMode { None, LookAt };
    enum class Binding {
        World,      // offset in world axes
        TargetYaw,  // turned with the target's heading only (stays level)
        Target,     // turned with the target's full rotation
    };

    VirtualCamera();
    ~VirtualCamera() override;

    int Priority = 10;
    Ref<GameObject> Follow;
    Ref<GameObject> LookAt;
    LensSettings Lens;

    BodyMode Body = BodyMode::None;
    Binding FollowBinding = Binding::World;
    Vec3 FollowOffset{0, 2, -6};
    Vec3 FollowDamping{1, 1, 1};
    float OrbitHeadingBias = 0;  // degrees, -180..180
    float OrbitHeading = 0;      // degrees, the part that moves (input, animation)

    AimMode Aim = AimMode::None;
    Vec3 LookAtOffset{};
    float AimDamping = 0;

    // The state of the last update.
    const CameraState& State() const { return state_; }
    // Works out this frame's state; `dt` drives damping. The brain calls it once a frame.
    void UpdateState(float dt);
    // The next update jumps straight to its goal, without damping (after a teleport, a new target).
    void InvalidateState() { previousValid_ = false; }

    // Shown by some brain now.
    bool IsLive() const;
    // Larger for later activations; decides ties of priority.
    uint64_t activationStamp() const { return activationStamp_; }
    int64_t lastUpdateFrame() const { return lastUpdateFrame_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VirtualCameraRegistry;
    Vec3 DesiredPosition(bool& following) const;

    VirtualCameraRegistry* registry_;
    CameraState state_;
    bool previousValid_ = false;
    uint64_t activationStamp_ = 0;
    int64_t lastUpdateFrame_ = -1;
    GameObject* lastFollow_ = nullptr;  // identity only, to notice a new target
};

}  // namespace engine

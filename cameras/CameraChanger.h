#pragma once
#include <optional>

#include "cameras/CamPos.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace engine {
class VirtualCamera;
}

// Makes exactly one of the run's six virtual cameras live: priority 20 for it, 0 for the rest.
class CameraChanger : public engine::Component, public engine::SingleInstance<CameraChanger> {
public:
    static constexpr int kLivePriority = 20;

    engine::Ref<engine::VirtualCamera> _cameraL, _cameraR, _cameraCenter, _cameraTop, _cameraAround, _cameraTunnel;

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }

    void CameraChange(CamPos pos);
    void ManageVirtualCamera();
    // The camera position of route-map entry `mapIndex` (a tunnel's own, else the entry's), or nothing off the
    // map. The route map lies on the floor above and sets this as it is linked in.
    static inline std::optional<CamPos> (*PanelCamPos)(int mapIndex) = nullptr;
    // Fires the camera shake impulse of the run controller's object, when it has one.
    void Shake();
    // The strongest push, in world units, that Shake() gives the camera as the comfort settings stand (0 with
    // reduce motion, or without the run's impulse source).
    static float ShakeAmplitude();

    // The position whose camera is live, or None.
    CamPos livePosition() const { return live_; }

private:
    CamPos live_ = CamPos::None;
};

// Keeps the horizontal field of view of the reference screen on every screen shape.
class HorizontalFOVFitter : public engine::Component {
public:
    engine::Ref<engine::VirtualCamera> _camera;
    bool _isDisable = false;
    engine::Vec2 _baseAspect{1080, 1920};
    float _baseFieldOfView = 88;

    void Update() override;
    // The vertical field of view that keeps the reference screen's horizontal one on a screen of this aspect.
    static float FitVertical(float baseFov, engine::Vec2 baseAspect, float screenAspect);
};

// Slides a chase camera sideways after the runner's lane, by a share of the runner's offset from the middle,
// so that a narrow portrait frame can show the train large and still keep every lane in sight.
class LaneFollow : public engine::Component {
public:
    float Share = 0.85f;
    // Time constant of the slide, in seconds: the camera trails a lane change a little.
    float Smoothing = 0.06f;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 base_{};
    float offset_ = 0;
};

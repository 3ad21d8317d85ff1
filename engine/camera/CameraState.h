#pragma once
#include "engine/core/Math.h"

namespace engine {

// What a virtual camera asks of the real one.
struct LensSettings {
    float FieldOfView = 60;  // vertical, degrees
    float OrthographicSize = 5;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
};

// Where a camera is, where it looks and through which lens.
struct CameraState {
    Vec3 position{};
    Quat rotation{};
    LensSettings lens{};
};

// Position and lens move straight, rotation turns along the shortest arc.
CameraState Lerp(const CameraState& a, const CameraState& b, float t);

// The share of the remaining distance to cover this step so that 99 % is covered after `dampTime` seconds,
// whatever the frame rate. 1 (rigid) for a damp time of 0.
float DampFactor(float dampTime, float dt);

}  // namespace engine

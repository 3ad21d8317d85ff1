/*
 * Mixes two camera states field by field and turns a damp time into the share of distance one step
 * covers.
 */
#include "engine/camera/CameraState.h"

#include <cmath>

namespace engine {

CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = Lerp(a.position, b.position, t);
    s.rotation = Slerp(a.rotation, b.rotation, t);
    s.lens.FieldOfView = Lerp(a.lens.FieldOfView, b.lens.FieldOfView, t);
    s.lens.OrthographicSize = Lerp(a.lens.OrthographicSize, b.lens.OrthographicSize, t);
    s.lens.NearClipPlane = Lerp(a.lens.NearClipPlane, b.lens.NearClipPlane, t);
    s.lens.FarClipPlane = Lerp(a.lens.FarClipPlane, b.lens.FarClipPlane, t);
    return s;
}

float DampFactor(float dampTime, float dt) {
    if (dampTime <= 0) return 1;
    if (dt <= 0) return 0;
    constexpr float kLnHundred = 4.60517019f;  // leaves 1 % after one damp time
    // Half a damp time covers 90 %; two such steps leave 0.1 * 0.1 = 1 %, just as one full step
    // does.
    return 1 - std::exp(-kLnHundred * dt / dampTime);
}

}  // namespace engine

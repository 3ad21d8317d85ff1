#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class RenderWorld;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light. A directional light shines along its object's forward axis; its shadows reach as far as
// QualitySettings::shadowDistance() from the camera.
class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float range = 10;       // point and spot
    float spotAngle = 30;   // degrees, spot
    uint32_t cullingMask = LayerMask::Everything;

    // The way the light travels (world space).
    Vec3 direction() const;

private:
    RenderWorld* world_;
};

}  // namespace engine

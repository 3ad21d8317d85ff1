/*
 * Gives access to the current RenderWorld's settings and works out how much colour survives the
 * fog.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/render/RenderWorld.h"

namespace engine {

RenderSettingsValues& RenderSettings::values() { return RenderWorld::Get().settings; }

float RenderSettings::FogFactor(const RenderSettingsValues& s, float distance) {
    if (!s.fog) return 1;
    float f = 1;
    switch (s.fogMode) {
        case FogMode::Linear: {
            const float span = s.fogEndDistance - s.fogStartDistance;
            // Start 0 and end 300 give 0.75 at distance 75; without a positive span the fog is a
            // hard edge at the end distance.
            f = span > 0 ? (s.fogEndDistance - distance) / span : (distance < s.fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential: f = std::exp(-s.fogDensity * distance); break;
        case FogMode::ExponentialSquared: {
            const float d = s.fogDensity * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    // Linear fog goes above 1 before the start and below 0 past the end.
    return Clamp01(f);
}

}  // namespace engine

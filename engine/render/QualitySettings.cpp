/*
 * Hands out the quality values stored in the current RenderWorld.
 */
#include "engine/render/QualitySettings.h"

#include "engine/render/RenderWorld.h"

namespace engine {

QualitySettingsValues& QualitySettings::values() { return RenderWorld::Get().quality; }

}  // namespace engine

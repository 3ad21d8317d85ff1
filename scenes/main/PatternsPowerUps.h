#pragma once

namespace scenes::line {

// The coin magnet and the score multiplier on the track, each a pattern of its own.
void RegisterPowerUpTemplates();

}  // namespace scenes::line

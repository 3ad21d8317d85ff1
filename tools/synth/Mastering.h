#pragma once

#include "tools/synth/Signal.h"

namespace synth {

// Every file peaks at -1 dBFS: loud, and still clear of full scale after rounding.
inline constexpr double kPeakLevel = 0.8912509381337456;  // 10^(-1/20)

// Evens out a song's loudest drum peaks, then sets the common peak level.
Signal masterMusic(Signal song);

// Sets the common peak level and guarantees the first and last samples are silent.
Signal masterEffect(Signal effect);

}  // namespace synth

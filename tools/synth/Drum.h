#pragma once

#include "tools/synth/Signal.h"

namespace synth {

enum class Drum { Kick, Snare, Clap, ClosedHat, OpenHat, Shaker, Crash, Tom };

// One hit of a drum at full velocity; songs scale and place copies of it.
Signal drumHit(Drum drum);

}  // namespace synth

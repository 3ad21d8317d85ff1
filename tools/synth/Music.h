#pragma once

#include "tools/synth/Signal.h"

namespace synth {

// The looping music. Each returns a finished loop, mastered to the common peak level.
Signal musicMidsummer();  // main theme: bright and sunny, D major
Signal musicHayabusa();   // final stretch: fast and driving, E minor
Signal musicTitle();      // title screen: friendly, G major
Signal musicGameOver();   // a short, falling phrase in C minor

}  // namespace synth

#pragma once

#include <string_view>
#include <vector>

#include "tools/synth/Signal.h"

namespace synth {

// One sound the game loads: its resource path (the file is that path plus ".wav") and its recipe.
struct SoundEntry {
    std::string_view path;
    Signal (*make)();
};

// Every sound, in manifest order: music, then the sound manager's clip settings, then the effects the game
// loads by resource path.
const std::vector<SoundEntry>& catalogue();

}  // namespace synth

#include "tools/synth/Mastering.h"

#include <algorithm>

namespace synth {

Signal masterMusic(Signal song) {
    song.softClip(1.4);
    song.normalize(kPeakLevel);
    return song;
}

Signal masterEffect(Signal effect) {
    // Envelopes already start and end at zero; a 1 ms edge fade only guards against a recipe that forgets.
    const std::size_t fade = std::min(effect.size() / 2, Signal::toSamples(0.001));
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        effect.add(i, effect.at(i) * (g - 1.0));
        const std::size_t j = effect.size() - 1 - i;
        effect.add(j, effect.at(j) * (g - 1.0));
    }
    effect.normalize(kPeakLevel);
    return effect;
}

}  // namespace synth

/*
 * Passes spectrum requests straight to the shared AudioSystem, so no listener instance is needed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) {
    AudioSystem::Get().GetSpectrumData(samples, channel, window);
}

}  // namespace engine

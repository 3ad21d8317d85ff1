#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/Spectrum.h"

namespace engine {

class AudioClip;
class AudioLog;

// The platform side of sound: makes voices heard. The engine decides when voices start and end (delays, clip
// lengths, pauses, all in real time); the platform only follows, so headless and desktop runs agree.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;

    // Readies a clip an effect will play (read and decoded, where the platform decodes), so that its first
    // play reads no file in the frame it sounds in. Nothing where there is nothing to ready.
    virtual void Prepare(const std::shared_ptr<const AudioClip>& clip) { (void)clip; }
    // Starts voice `id` now, from the beginning of its clip.
    virtual void Play(VoiceId id, const VoiceStart& start) = 0;
    // Ends a voice. For Finished the clip has run out; a platform may let its last samples ring out.
    virtual void Stop(VoiceId id, VoiceEnd why) = 0;
    virtual void Pause(VoiceId id) = 0;
    virtual void Resume(VoiceId id) = 0;
    virtual void SetGain(VoiceId id, const VoiceGain& gain) = 0;
    // A looping voice set not to loop ends at its clip's end.
    virtual void SetLoop(VoiceId id, bool loop) = 0;

    // The magnitude spectrum of what was last mixed on `channel` (0 left, 1 right); see Spectrum::Compute.
    virtual void GetSpectrumData(std::span<float> out, int channel, FFTWindow window) = 0;

    // The record of requests, where the platform keeps one.
    virtual const AudioLog* log() const { return nullptr; }
    virtual AudioLog* log() { return nullptr; }
};

}  // namespace engine

#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// One playing (or waiting, or paused) sound. 0 is "none".
using VoiceId = uint64_t;

// Who asked for a voice.
enum class AudioPlayerKind { Music, Effects, Source };
const char* AudioPlayerKindName(AudioPlayerKind kind);  // "music", "effects", "source"

// A voice's loudness: the requested rate times its player's base volume, heard clipped to [0, 1].
struct VoiceGain {
    float volumeRate = 1.0f;
    float baseVolume = 1.0f;
    float volume() const { return std::clamp(volumeRate * baseVolume, 0.0f, 1.0f); }
};

// Everything the platform needs to start a voice, and what the log tells about it.
struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    AudioPlayerKind player = AudioPlayerKind::Effects;
    std::string sourceName;  // the object of an AudioSource
    VoiceGain gain;
    float pitch = 1.0f;  // playback speed: 2 plays an octave up in half the time
    bool loop = false;
    float delay = 0.0f;  // real seconds between the request and the start
    // When the request was made (the start itself is "now" when the platform is told).
    int64_t requestFrame = 0;
    double requestTime = 0;  // real time
};

// Why a voice stopped: asked to, or its clip ran out.
enum class VoiceEnd { Stopped, Finished };

}  // namespace engine

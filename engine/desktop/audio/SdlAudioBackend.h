#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MixRate.h"

namespace engine::desktop {

struct SdlAudioOptions {
    int frequency = kMixRate;
    int bufferFrames = 1024;  // frames per device callback: about 23 ms at 44.1 kHz
};

// Sound through SDL2's audio device and our own mixer. Effects are decoded whole the first time they play and
// kept; music streams from its file while it plays, so starting a track reads only its first block. Every voice
// is mono (the mix goes to every output channel alike); pitch resamples it. A tap after the mix keeps the last
// mixed samples for the listener's spectrum.
class SdlAudioBackend : public AudioBackend {
public:
    using Options = SdlAudioOptions;

    // Opens the sound device. When it cannot be opened (no device, a driver SDL does not know), warns in one
    // line and gives a headless backend instead, so the game runs on, recording what it would play. While one
    // device is open, gives that one.
    static std::shared_ptr<AudioBackend> Create(const SdlAudioOptions& options = {});
    // Create, then hand it to the current world's AudioSystem.
    static std::shared_ptr<AudioBackend> Install(const SdlAudioOptions& options = {});

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view name() const override { return "sdl"; }
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;
    void Play(VoiceId id, const VoiceStart& start) override;
    void Stop(VoiceId id, VoiceEnd why) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void SetGain(VoiceId id, const VoiceGain& gain) override;
    void SetLoop(VoiceId id, bool loop) override;
    void GetSpectrumData(std::span<float> out, int channel, FFTWindow window) override;

    const std::string& driver() const { return driver_; }
    int sampleRate() const { return frequency_; }
    int outputChannels() const { return channels_; }
    // Frames mixed since the device opened.
    uint64_t mixedFrames() const { return mixedFrames_.load(); }
    // Blocks until the mixer has mixed `frames` frames in all, or `timeout` passes; for tools and tests that must
    // see the device's own thread catch up. False on timeout.
    bool WaitForMixedFrames(uint64_t frames, std::chrono::milliseconds timeout) const;
    // Voices that sound right now.
    int busyChannels() const { return mixer_ ? mixer_->soundingVoices() : 0; }
    // Samples held by decoded effects (music is not held: it streams).
    size_t decodedSamples() const;

private:
    struct Private {};

public:
    explicit SdlAudioBackend(Private) {}

private:
    struct Decoded {
        std::shared_ptr<const AudioClip> clip;  // held so the key's address stays this clip's
        std::shared_ptr<const PcmBuffer> pcm;   // null when the clip cannot be read (tried once)
    };

    bool Open(const Options& options);
    Mixer::Sound SoundFor(const VoiceStart& start);
    std::shared_ptr<const PcmBuffer> Decode(const std::shared_ptr<const AudioClip>& clip);
    void WarnOnce(const AudioClip& clip, const std::string& why);
    static void Callback(void* self, uint8_t* stream, int len);
    void Render(uint8_t* stream, int len);

    uint32_t device_ = 0;
    std::string driver_;
    int frequency_ = 0;
    int channels_ = 0;
    std::unique_ptr<Mixer> mixer_;

    std::map<const AudioClip*, Decoded> decoded_;
    std::vector<std::shared_ptr<const AudioClip>> unreadable_;  // streams that failed to open, warned once

    // The device's thread only.
    std::vector<float> mix_;

    // Written by the device's thread in the tap, read by the spectrum.
    mutable std::mutex tapMutex_;
    mutable std::condition_variable tapSignal_;
    std::vector<float> ring_;  // the mono mix, kRingFrames frames
    size_t ringWrite_ = 0;     // next frame to write
    std::atomic<uint64_t> mixedFrames_{0};
};

}  // namespace engine::desktop

#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::desktop {

struct SdlAudioOptions {
    int frequency = 44100;
    int chunkSize = 1024;  // frames per mix: about 23 ms at 44.1 kHz
    int mixChannels = 32;  // grows when every channel is busy, up to SdlAudioBackend::kMaxChannels
};

// Sound through SDL2_mixer: every voice (music too) is a chunk on a mixer channel, so music and effects share one
// path for volume, pause and pitch. SDL_mixer cannot change pitch, so a clip played at a pitch other than 1 is
// resampled once (linear interpolation, pitch rounded to 0.01) into its own chunk: faster and higher, as on the
// phone. A tap after the mix keeps the last mixed samples for the listener's spectrum.
class SdlAudioBackend : public AudioBackend {
public:
    using Options = SdlAudioOptions;
    static constexpr int kMaxChannels = 256;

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
    // Voices that sound on a mixer channel right now.
    int busyChannels() const;

private:
    struct Private {};

public:
    explicit SdlAudioBackend(Private) {}

private:
    struct ChunkEntry {
        std::shared_ptr<const AudioClip> clip;  // held so the key's address stays this clip's
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples;  // owns the samples of a resampled chunk
    };
    struct Channel {
        VoiceId voice = 0;
        bool looping = false;
    };

    bool Open(const Options& options);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    Mix_Chunk* LoadBase(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    int ChannelOf(VoiceId id) const;
    static void PostMix(void* self, uint8_t* stream, int len);
    void Tap(const uint8_t* stream, int len);

    std::string driver_;
    int frequency_ = 0;
    int channels_ = 0;
    bool s16_ = false;
    bool open_ = false;

    std::map<std::pair<const AudioClip*, int>, ChunkEntry> chunks_;  // by clip and pitch in hundredths
    std::vector<const AudioClip*> warned_;
    std::vector<Channel> mixChannels_;
    std::unordered_map<VoiceId, int> channelOf_;

    // Written by the device's thread in the tap, read by the spectrum.
    mutable std::mutex tapMutex_;
    mutable std::condition_variable tapSignal_;
    std::vector<float> ring_;  // kRingFrames frames, interleaved
    size_t ringWrite_ = 0;     // next frame to write
    std::atomic<uint64_t> mixedFrames_{0};
};

}  // namespace engine::desktop

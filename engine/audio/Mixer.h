#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/WavFile.h"

namespace engine {

// A whole sound in memory: mono samples at their own rate, decoded once and shared by every voice playing it.
struct PcmBuffer {
    int rate = 0;
    std::vector<float> samples;
};

// A sound read from its file while it plays, so a long track costs neither a load before it starts nor its
// whole length in memory. One feeder reads the file ahead into a ring; the mixer takes samples out of it.
// A loop goes back to the file's first frame when the data ends.
class MusicStream {
public:
    // About 1.5 s at 44.1 kHz: a feeder late by a long frame or two is not heard.
    static constexpr size_t kRingFrames = size_t{1} << 16;

    // Opens the file and reads its first block, so the first mix already has samples. Null when the file cannot
    // be read as a WAV.
    static std::shared_ptr<MusicStream> Open(const std::filesystem::path& file, bool loop);

    int rate() const { return rate_; }
    void SetLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }

    // The feeder's side (one thread at a time): reads until the ring is full or the data is over.
    void Fill();

    // The mixer's side. ended() is read before readable(), so what it finds readable then is all there will be.
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    size_t readable() const { return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed); }
    float Peek(size_t k) const { return ring_[(read_.load(std::memory_order_relaxed) + k) % kRingFrames]; }
    void Consume(size_t n) { read_.store(read_.load(std::memory_order_relaxed) + n, std::memory_order_release); }

    // Frames read from the file so far, loops counted again; for tests.
    uint64_t framesRead() const { return framesRead_; }

private:
    WavReader reader_;
    int rate_ = 0;
    std::vector<float> ring_;
    // Frames written and taken since the start; their difference is what the ring holds.
    std::atomic<size_t> write_{0};
    std::atomic<size_t> read_{0};
    std::atomic<bool> loop_{false};
    std::atomic<bool> ended_{false};
    uint64_t framesRead_ = 0;
};

// Mixes voices into one channel at a fixed rate: each voice plays a decoded buffer or a stream at its own
// volume and pitch (by linear resampling, which also takes a clip of another rate to the mix rate), loops or
// ends, pauses and resumes. Voices are changed from the main thread and mixed on the device's thread; a voice
// that ends on the device stays until the main thread stops it, so nothing is freed on the device's thread.
class Mixer {
public:
    static constexpr int kMaxVoices = 256;

    explicit Mixer(int rate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return rate_; }

    // What a voice plays: one of the two.
    struct Sound {
        std::shared_ptr<const PcmBuffer> buffer;
        std::shared_ptr<MusicStream> stream;
    };

    // False when every voice is busy or there is nothing to play.
    bool Play(VoiceId id, Sound sound, float volume, float pitch, bool loop);
    // Cuts the voice now.
    void Stop(VoiceId id);
    // Lets the voice play on to its end and then frees it; a loop is cut, since it would never end.
    void Release(VoiceId id);
    void Pause(VoiceId id);
    void Resume(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    // A voice set not to loop ends at the end of its sound.
    void SetLoop(VoiceId id, bool loop);

    // Voices that sound now: started, not paused, not over.
    int soundingVoices() const;

    // The device's thread: `out` becomes the sum of every sounding voice. A volume change is ramped over the
    // block, so it does not click.
    void Mix(std::span<float> out);

    // Streams are topped up from their files by the mixer's own thread once StartFeeder has run; without it
    // (tests), FeedStreams tops them up on the caller's thread.
    void StartFeeder();
    void FeedStreams();

private:
    struct Voice {
        VoiceId id = 0;     // 0 while released and playing out
        bool used = false;  // the slot is taken
        std::shared_ptr<const PcmBuffer> buffer;
        std::shared_ptr<MusicStream> stream;
        double step = 1;   // source frames per mixed frame
        double pos = 0;    // buffer: frame position; stream: how far from `a` towards `b`
        float a = 0;       // stream: the two frames the output lies between
        float b = 0;
        float volume = 0;  // wanted
        float heard = 0;   // at the end of the last block
        bool loop = false;
        bool paused = false;
        bool done = false;  // its sound ran out on the device
    };

    Voice* Find(VoiceId id);
    void Reap();  // frees released voices that have played out; main thread
    static void MixBuffer(Voice& v, std::span<float> out);
    static void MixStream(Voice& v, std::span<float> out);
    void FeedLoop();

    const int rate_;
    mutable std::mutex mutex_;  // the voices, between the main thread and the device's
    std::vector<Voice> voices_;
    size_t inUse_ = 0;  // slots at and past this one are free

    std::mutex feedMutex_;  // the stream list and the feeder's state
    std::mutex fillMutex_;  // one filler at a time
    std::condition_variable feedSignal_;
    std::vector<std::weak_ptr<MusicStream>> streams_;
    std::vector<std::shared_ptr<MusicStream>> filling_;  // the feeder's working copy, kept for its capacity
    bool quit_ = false;
    std::thread feeder_;
};

}  // namespace engine

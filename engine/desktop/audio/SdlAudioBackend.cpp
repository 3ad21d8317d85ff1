/*
 * Plays the engine's voices through an SDL audio device. Requests from the engine become either a
 * decoded mono buffer or a file stream and are handed to the mixer; SDL's callback then pulls
 * mixed blocks from it, writes them as 16-bit samples to every channel and copies them into a ring
 * buffer. The spectrum and the wait for mixed frames read from that side, under tapMutex_. If no
 * device opens, a silent backend takes its place.
 */
#include "engine/desktop/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Portable.h"

namespace engine::desktop {

namespace {

// Enough for the largest spectrum (8192 bins read 16384 samples).
constexpr size_t kRingFrames = 16384;
// Clips longer than this stream from their file even when an effect or a source plays them.
constexpr float kStreamLongerThan = 10.0f;

// A weak pointer lets the device close when its last user lets go, while Create can still find it
// as long as someone holds it.
std::weak_ptr<SdlAudioBackend>& OpenBackend() {
    static std::weak_ptr<SdlAudioBackend> open;
    return open;
}

std::string Label(const AudioClip& clip) { return clip.resourcePath().empty() ? clip.name() : clip.resourcePath(); }

}  // namespace

std::shared_ptr<AudioBackend> SdlAudioBackend::Create(const Options& options) {
    // While a backend is alive it is shared and the options of later calls have no effect. The
    // silent fallback is not remembered, so a later call tries the device again.
    if (auto open = OpenBackend().lock()) return open;
    auto backend = std::make_shared<SdlAudioBackend>(Private{});
    if (!backend->Open(options)) {
        Debug::LogWarning(std::string("Sound: no audio device (") + SDL_GetError() +
                          "); playing silently, requests are only recorded");
        return std::make_shared<HeadlessAudioBackend>();
    }
    OpenBackend() = backend;
    return backend;
}

std::shared_ptr<AudioBackend> SdlAudioBackend::Install(const Options& options) {
    auto backend = Create(options);
    AudioSystem::Get().SetBackend(backend);
    return backend;
}

bool SdlAudioBackend::Open(const Options& options) {
    // SDL counts these calls, so each successful one needs its own SDL_QuitSubSystem: on the
    // failure path below, or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = options.frequency > 0 ? options.frequency : kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // Values outside the range are pulled in: 10 becomes 64 and 20000 becomes 8192.
    want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate and format stay ours (SDL converts for a device that wants others); the mono mix goes to however
    // many channels the device has.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    frequency_ = have.freq;
    channels_ = std::max<int>(1, have.channels);
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    mixer_ = std::make_unique<Mixer>(frequency_);
    // Without threads the device's callback runs on the page's main thread, between frames: it tops the
    // streams up itself.
    if (portable::kHasThreads) mixer_->StartFeeder();
    // This is the largest block mixed at once; Render splits a longer request into several.
    mix_.assign(std::max<size_t>(have.samples, 256), 0.0f);
    ring_.assign(kRingFrames, 0.0f);
    // SDL opens devices paused, so no callback runs before this call. The mixer and both buffers
    // must be ready by then.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Zero means Open failed and has already given the subsystem back.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the device's thread: no callback runs after this
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::WarnOnce(const AudioClip& clip, const std::string& why) {
    // Nothing here remembers the clip; callers warn once because they record the failure in
    // decoded_ or unreadable_.
    Debug::LogWarning("Sound: cannot load \"" + Label(clip) + "\" (" + why + "); it stays silent");
}

std::shared_ptr<const PcmBuffer> SdlAudioBackend::Decode(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = decoded_.find(clip.get()); it != decoded_.end()) return it->second.pcm;
    std::shared_ptr<PcmBuffer> pcm;
    if (clip->hasData()) {
        pcm = std::make_shared<PcmBuffer>();
        pcm->rate = clip->frequency();
        const size_t ch = static_cast<size_t>(clip->channels());
        const auto& data = clip->data();
        // The data is interleaved, so six values in two channels make three frames. Each frame
        // becomes the mean of its channels: 0.5 and 0.1 give 0.3.
        pcm->samples.resize(data.size() / ch);
        for (size_t f = 0; f < pcm->samples.size(); ++f) {
            float sum = 0;
            for (size_t c = 0; c < ch; ++c) sum += data[f * ch + c];
            pcm->samples[f] = sum / static_cast<float>(ch);
        }
    } else if (!clip->missing() && !clip->file().empty()) {
        WavInfo info;
        if (auto samples = WavReader::ReadAll(clip->file(), &info); samples && !samples->empty()) {
            pcm = std::make_shared<PcmBuffer>();
            pcm->rate = info.frequency;
            pcm->samples = std::move(*samples);
        } else {
            WarnOnce(*clip, "not a readable WAV");
        }
    }
    // A failure is kept too, so a broken file is tried (and reported) once.
    decoded_[clip.get()] = Decoded{clip, pcm};
    return pcm;
}

Mixer::Sound SdlAudioBackend::SoundFor(const VoiceStart& start) {
    const auto& clip = start.clip;
    // Samples in memory are never streamed. From files, a 4 s effect is decoded, while a 30 s
    // effect or music of any length is streamed.
    const bool streams = !clip->hasData() && !clip->missing() && !clip->file().empty() &&
                         (start.player == AudioPlayerKind::Music || clip->length() > kStreamLongerThan);
    if (!streams) return {Decode(clip), nullptr};
    // The empty sound returned here makes Play leave quietly, so a broken file is neither opened
    // nor reported again.
    if (std::find(unreadable_.begin(), unreadable_.end(), clip) != unreadable_.end()) return {};
    auto stream = MusicStream::Open(clip->file(), start.loop);
    if (!stream) {
        WarnOnce(*clip, "not a readable WAV");
        unreadable_.push_back(clip);
    }
    return {nullptr, std::move(stream)};
}

size_t SdlAudioBackend::decodedSamples() const {
    size_t n = 0;
    for (const auto& [key, entry] : decoded_) n += entry.pcm ? entry.pcm->samples.size() : 0;
    return n;
}

void SdlAudioBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    // What SoundFor decodes when an effect plays: samples in memory, or a file too short to stream.
    if (!clip || clip->missing()) return;
    // The length test mirrors the one in SoundFor: exactly 10 s is still decoded, anything longer
    // is left to stream.
    if (clip->hasData() || (!clip->file().empty() && clip->length() <= kStreamLongerThan)) Decode(clip);
}

void SdlAudioBackend::Play(VoiceId id, const VoiceStart& start) {
    if (!start.clip || start.clip->missing()) return;
    Mixer::Sound sound = SoundFor(start);
    if (!sound.buffer && !sound.stream) return;
    if (!mixer_->Play(id, std::move(sound), start.gain.volume(), start.pitch, start.loop))
        Debug::LogWarning("Sound: every voice of the mixer is busy; a sound is dropped");
}

void SdlAudioBackend::Stop(VoiceId id, VoiceEnd why) {
    // A clip that ran out may ring on for the few milliseconds the engine's clock is ahead of the device.
    if (why == VoiceEnd::Finished)
        mixer_->Release(id);
    else
        mixer_->Stop(id);
}

void SdlAudioBackend::Pause(VoiceId id) { mixer_->Pause(id); }
void SdlAudioBackend::Resume(VoiceId id) { mixer_->Resume(id); }
void SdlAudioBackend::SetGain(VoiceId id, const VoiceGain& gain) { mixer_->SetVolume(id, gain.volume()); }
void SdlAudioBackend::SetLoop(VoiceId id, bool loop) { mixer_->SetLoop(id, loop); }

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int len) {
    static_cast<SdlAudioBackend*>(self)->Render(stream, len);
}

void SdlAudioBackend::Render(uint8_t* stream, int len) {
    if (!portable::kHasThreads) mixer_->FeedStreams();
    const size_t ch = static_cast<size_t>(channels_);
    // A frame takes two bytes per channel, so 4096 bytes in stereo are 1024 frames.
    size_t frames = static_cast<size_t>(std::max(len, 0)) / (2 * ch);
    auto* out = reinterpret_cast<int16_t*>(stream);
    while (frames > 0) {
        const size_t n = std::min(frames, mix_.size());
        const std::span<float> block(mix_.data(), n);
        mixer_->Mix(block);
        for (size_t f = 0; f < n; ++f) {
            // Several loud voices can add up beyond full scale; without the clamp the conversion
            // to 16 bits would overflow.
            const float s = std::clamp(block[f], -1.0f, 1.0f);
            const auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
            for (size_t c = 0; c < ch; ++c) *out++ = v;
        }
        {
            // The lock covers only the copy, not the mixing, so a reader holds the callback up
            // briefly at most. The frame count changes under it too, so a waiter cannot miss the
            // change between its test and its sleep.
            std::lock_guard lock(tapMutex_);
            for (size_t f = 0; f < n; ++f) {
                ring_[ringWrite_] = std::clamp(block[f], -1.0f, 1.0f);
                ringWrite_ = (ringWrite_ + 1) % kRingFrames;
            }
            mixedFrames_ += n;
        }
        frames -= n;
    }
    tapSignal_.notify_all();
}

bool SdlAudioBackend::WaitForMixedFrames(uint64_t frames, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(tapMutex_);
    // The argument is compared with the running total, so to wait for more sound a caller adds to
    // a count it read earlier. The result is false on timeout.
    return tapSignal_.wait_for(lock, timeout, [&] { return mixedFrames_.load() >= frames; });
}

void SdlAudioBackend::GetSpectrumData(std::span<float> out, int channel, FFTWindow window) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (channel < 0 || channel >= channels_ || out.empty()) return;
    // Every output channel carries the same mono mix.
    const size_t n = std::min(out.size() * 2, kRingFrames);
    std::vector<float> signal(n);
    {
        std::lock_guard lock(tapMutex_);
        // The ring size is added first because the unsigned difference could fall below zero: with
        // the write position at 100 and n = 2048, reading starts at 14436 and wraps round to 99.
        size_t pos = (ringWrite_ + kRingFrames - n) % kRingFrames;
        for (size_t i = 0; i < n; ++i) {
            signal[i] = ring_[pos];
            pos = (pos + 1) % kRingFrames;
        }
    }
    // Computed on the copy after the lock is released, so the audio callback does not wait for the
    // transform.
    Spectrum::Compute(signal, window, out);
}

}  // namespace engine::desktop

#include "engine/desktop/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine::desktop {

namespace {

// Enough for the largest spectrum (8192 bins read 16384 samples).
constexpr size_t kRingFrames = 16384;
constexpr int kUnitPitch = 100;

std::weak_ptr<SdlAudioBackend>& OpenBackend() {
    static std::weak_ptr<SdlAudioBackend> open;
    return open;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

int PitchKey(float pitch) { return std::max(1, static_cast<int>(std::lround(pitch * kUnitPitch))); }

}  // namespace

std::shared_ptr<AudioBackend> SdlAudioBackend::Create(const Options& options) {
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The format stays 16-bit so the pitch resampler and the spectrum tap read one layout; SDL converts for the
    // device if it wants another.
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.chunkSize, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    s16_ = format == AUDIO_S16SYS;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    const int count = Mix_AllocateChannels(std::clamp(options.mixChannels, 1, kMaxChannels));
    mixChannels_.assign(static_cast<size_t>(count), Channel{});
    ring_.assign(kRingFrames * static_cast<size_t>(std::max(1, channels_)), 0.0f);
    if (s16_) Mix_SetPostMix(&SdlAudioBackend::PostMix, this);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : chunks_)
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::LoadBase(const std::shared_ptr<const AudioClip>& clip) {
    const auto key = std::make_pair(clip.get(), kUnitPitch);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
    Mix_Chunk* chunk = nullptr;
    if (clip->hasData()) {
        const auto bytes = WavFile::Encode(clip->data(), clip->channels(), clip->frequency());
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    } else if (!clip->missing() && !clip->file().empty()) {
        chunk = Mix_LoadWAV(clip->file().string().c_str());
    }
    if (!chunk && !clip->missing()) {
        Debug::LogWarning("Sound: cannot load \"" +
                          (clip->resourcePath().empty() ? clip->name() : clip->resourcePath()) + "\" (" +
                          Mix_GetError() + "); it stays silent");
    }
    // A failure is kept too, so a broken file is tried (and reported) once.
    chunks_[key] = ChunkEntry{clip, chunk, {}};
    return chunk;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    Mix_Chunk* base = LoadBase(clip);
    const int pitchKey = PitchKey(pitch);
    if (!base || pitchKey == kUnitPitch || !s16_ || channels_ <= 0) return base;
    const auto key = std::make_pair(clip.get(), pitchKey);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;

    // Plays `step` source frames per output frame: shorter and higher for pitch above 1.
    const double step = pitchKey / static_cast<double>(kUnitPitch);
    const size_t ch = static_cast<size_t>(channels_);
    const size_t srcFrames = base->alen / (2 * ch);
    const size_t outFrames = static_cast<size_t>(std::floor(static_cast<double>(srcFrames) / step));
    const auto* src = reinterpret_cast<const int16_t*>(base->abuf);
    ChunkEntry entry{clip, nullptr, std::vector<uint8_t>(std::max<size_t>(outFrames, 1) * ch * 2, 0)};
    auto* dst = reinterpret_cast<int16_t*>(entry.samples.data());
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const size_t i0 = std::min(static_cast<size_t>(pos), srcFrames - 1);
        const size_t i1 = std::min(i0 + 1, srcFrames - 1);
        const double frac = pos - static_cast<double>(i0);
        for (size_t c = 0; c < ch; ++c) {
            const double a = src[i0 * ch + c];
            const double b = src[i1 * ch + c];
            dst[i * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    entry.chunk = Mix_QuickLoad_RAW(entry.samples.data(), static_cast<Uint32>(entry.samples.size()));
    Mix_Chunk* chunk = entry.chunk;
    chunks_[key] = std::move(entry);
    return chunk;
}

int SdlAudioBackend::FreeChannel() {
    for (size_t i = 0; i < mixChannels_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (mixChannels_.size() >= static_cast<size_t>(kMaxChannels)) return -1;
    const int before = static_cast<int>(mixChannels_.size());
    const int now = Mix_AllocateChannels(std::min(kMaxChannels, before * 2));
    mixChannels_.resize(static_cast<size_t>(now), Channel{});
    return now > before ? before : -1;
}

int SdlAudioBackend::ChannelOf(VoiceId id) const {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return -1;
    // The mixer hands a channel whose sound ran out to the next voice: it is this voice's only while marked so.
    const int ch = it->second;
    return mixChannels_[static_cast<size_t>(ch)].voice == id ? ch : -1;
}

void SdlAudioBackend::Play(VoiceId id, const VoiceStart& start) {
    if (!start.clip) return;
    Mix_Chunk* chunk = ChunkFor(start.clip, start.pitch);
    if (!chunk) return;
    const int ch = FreeChannel();
    if (ch < 0) {
        Debug::LogWarning("Sound: every mixer channel is busy; an effect is dropped");
        return;
    }
    // The volume is set before the channel starts, so the first samples are not heard at the old level.
    Mix_Volume(ch, MixVolume(start.gain.volume()));
    if (Mix_PlayChannel(ch, chunk, start.loop ? -1 : 0) < 0) return;
    mixChannels_[static_cast<size_t>(ch)] = Channel{id, start.loop};
    channelOf_[id] = ch;
}

void SdlAudioBackend::Stop(VoiceId id, VoiceEnd why) {
    const int ch = ChannelOf(id);
    channelOf_.erase(id);
    if (ch < 0) return;
    auto& channel = mixChannels_[static_cast<size_t>(ch)];
    // A clip that ran out may ring on for the last few milliseconds the engine's clock is ahead; a loop whose
    // looping was switched off must be cut, since the mixer would go round again.
    if (why == VoiceEnd::Stopped || channel.looping) Mix_HaltChannel(ch);
    channel = Channel{};
}

void SdlAudioBackend::Pause(VoiceId id) {
    if (int ch = ChannelOf(id); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::Resume(VoiceId id) {
    if (int ch = ChannelOf(id); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::SetGain(VoiceId id, const VoiceGain& gain) {
    if (int ch = ChannelOf(id); ch >= 0) Mix_Volume(ch, MixVolume(gain.volume()));
}

void SdlAudioBackend::SetLoop(VoiceId /*id*/, bool /*loop*/) {
    // The mixer fixes a channel's loop count when it starts; the engine ends a voice whose looping was switched
    // off at its clip's end, and Stop cuts the channel then.
}

int SdlAudioBackend::busyChannels() const {
    int n = 0;
    for (size_t i = 0; i < mixChannels_.size(); ++i) n += Mix_Playing(static_cast<int>(i)) ? 1 : 0;
    return n;
}

void SdlAudioBackend::PostMix(void* self, uint8_t* stream, int len) {
    static_cast<SdlAudioBackend*>(self)->Tap(stream, len);
}

void SdlAudioBackend::Tap(const uint8_t* stream, int len) {
    if (channels_ <= 0 || len <= 0) return;
    const size_t ch = static_cast<size_t>(channels_);
    const size_t frames = static_cast<size_t>(len) / (2 * ch);
    {
        std::lock_guard lock(tapMutex_);
        for (size_t f = 0; f < frames; ++f) {
            for (size_t c = 0; c < ch; ++c) {
                int16_t s;
                std::memcpy(&s, stream + (f * ch + c) * 2, 2);
                ring_[ringWrite_ * ch + c] = static_cast<float>(s) / 32768.0f;
            }
            ringWrite_ = (ringWrite_ + 1) % kRingFrames;
        }
        mixedFrames_ += frames;
    }
    tapSignal_.notify_all();
}

bool SdlAudioBackend::WaitForMixedFrames(uint64_t frames, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(tapMutex_);
    return tapSignal_.wait_for(lock, timeout, [&] { return mixedFrames_.load() >= frames; });
}

void SdlAudioBackend::GetSpectrumData(std::span<float> out, int channel, FFTWindow window) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (channel < 0 || channel >= channels_ || out.empty()) return;
    const size_t ch = static_cast<size_t>(channels_);
    const size_t n = std::min(out.size() * 2, kRingFrames);
    std::vector<float> signal(n);
    {
        std::lock_guard lock(tapMutex_);
        size_t pos = (ringWrite_ + kRingFrames - n) % kRingFrames;
        for (size_t i = 0; i < n; ++i) {
            signal[i] = ring_[pos * ch + static_cast<size_t>(channel)];
            pos = (pos + 1) % kRingFrames;
        }
    }
    Spectrum::Compute(signal, window, out);
}

}  // namespace engine::desktop

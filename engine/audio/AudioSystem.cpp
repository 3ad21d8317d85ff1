/*
 * Runs each voice through waiting, playing and paused on its own real-time clock, and passes the
 * changes on to the backend. Start puts a voice in the map and either begins it at once or leaves
 * it to Advance, which the Input hook calls to count down delays, move positions, wrap loops and
 * retire finished clips. The started flag keeps the two sides in step: the backend is told about a
 * voice only from BeginPlaying on. Ended voices go through Forget, which keeps their map nodes for
 * later Starts.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are sums of floats: allow for their rounding when a delay or a clip runs out.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

AudioSystem& AudioSystem::Get() { return Engine::Current().Service<AudioSystem>(); }

// lastRealTime_ begins at the present time, so the first Advance does not count the time before
// this object was made.
AudioSystem::AudioSystem()
    : backend_(std::make_shared<HeadlessAudioBackend>()), lastRealTime_(Time::realtimeSinceStartup) {
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Advance(); });
    // Nodes for more sounds than ever play at once, made now: the first busy moment of a stage (coins,
    // a jump and a near miss together) takes them from here instead of the heap.
    for (VoiceId id = 0; id < kSpareVoices; ++id) spareVoices_.push_back(voices_.extract(voices_.try_emplace(id).first));
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it must go before the object does; if no engine is current there
    // is nothing to remove it from.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
    // The device may outlive this world: silence what it still plays for us.
    for (auto& [id, v] : voices_)
        if (v.started) backend_->Stop(id, VoiceEnd::Stopped);
}

float AudioSystem::ClampPitch(float pitch) {
    // std::clamp would let a NaN through, and a NaN pitch would spoil the voice's position.
    // Infinities also become normal speed here, not the nearest limit.
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_shared<HeadlessAudioBackend>();
    if (backend == backend_) return;
    // Waiting voices are skipped in both loops: neither backend has heard of them, and they begin
    // on the new one when their delay runs out.
    for (auto& [id, v] : voices_)
        if (v.started) backend_->Stop(id, VoiceEnd::Stopped);
    backend_ = std::move(backend);
    for (auto& [id, v] : voices_) {
        if (!v.started) continue;
        backend_->Play(id, v.start);
        if (v.state == VoiceState::Paused) backend_->Pause(id);
    }
}

VoiceId AudioSystem::Start(VoiceStart start, std::function<void()> onFinished) {
    if (!start.clip) {
        Debug::LogWarning("AudioSystem: a voice was asked for without a clip; nothing plays");
        return 0;
    }
    start.pitch = ClampPitch(start.pitch);
    if (!std::isfinite(start.delay) || start.delay < 0) start.delay = 0;
    start.requestFrame = Time::frameCount;
    start.requestTime = Time::realtimeSinceStartup;
    // Ids grow from 1, so 0 stays free to mean no voice and the map's order is the order of
    // requests.
    const VoiceId id = nextId_++;
    Voice* slot = nullptr;
    if (spareVoices_.empty()) {
        slot = &voices_[id];
    } else {
        auto node = std::move(spareVoices_.back());
        spareVoices_.pop_back();
        // A node's key may be changed only while it is outside the map. The id is new, so the
        // insert cannot meet a duplicate.
        node.key() = id;
        slot = &voices_.insert(std::move(node)).position->second;
    }
    Voice& v = *slot;
    v.start = std::move(start);
    v.onFinished = std::move(onFinished);
    v.delayLeft = v.start.delay;
    // A clip without a positive length is timed by kMissingLength instead.
    v.length = v.start.clip->length() > 0 ? v.start.clip->length() : AudioClip::kMissingLength;
    // Without a delay the backend hears of the voice before Start returns; otherwise Advance
    // begins it in a later call.
    if (v.delayLeft <= kTimeEpsilon) BeginPlaying(id, v);
    return id;
}

void AudioSystem::Forget(std::map<VoiceId, Voice>::iterator it) {
    auto node = voices_.extract(it);
    // This also resets started, position and pausedWhileWaiting, which Start does not set on a
    // reused node.
    node.mapped() = Voice{};  // the clip and the completion action go now, as erasing did
    spareVoices_.push_back(std::move(node));
}

void AudioSystem::BeginPlaying(VoiceId id, Voice& v) {
    v.state = VoiceState::Playing;
    v.started = true;
    v.delayLeft = 0;
    v.position = 0;
    backend_->Play(id, v.start);
}

void AudioSystem::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Read before Forget, which resets the voice. The completion action is dropped there without
    // being run.
    const bool started = it->second.started;
    Forget(it);
    if (started) backend_->Stop(id, VoiceEnd::Stopped);
}

void AudioSystem::Pause(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.state == VoiceState::Paused) return;
    Voice& v = it->second;
    // Remembers which state to go back to, so a voice paused during its delay resumes the rest of
    // the delay instead of sounding at once.
    v.pausedWhileWaiting = v.state == VoiceState::Waiting;
    v.state = VoiceState::Paused;
    if (v.started) backend_->Pause(id);
}

void AudioSystem::Resume(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.state != VoiceState::Paused) return;
    Voice& v = it->second;
    v.state = v.pausedWhileWaiting ? VoiceState::Waiting : VoiceState::Playing;
    if (v.started) backend_->Resume(id);
}

void AudioSystem::SetGain(VoiceId id, const VoiceGain& gain) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Stored even before the voice has started, since BeginPlaying and SetBackend hand v.start to
    // the backend.
    it->second.start.gain = gain;
    if (it->second.started) backend_->SetGain(id, gain);
}

void AudioSystem::SetLoop(VoiceId id, bool loop) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.start.loop == loop) return;
    it->second.start.loop = loop;
    if (it->second.started) backend_->SetLoop(id, loop);
}

AudioSystem::VoiceState AudioSystem::State(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? VoiceState::None : it->second.state;
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    const auto s = State(id);
    return s == VoiceState::Waiting || s == VoiceState::Playing;
}

double AudioSystem::Position(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void AudioSystem::GetSpectrumData(std::span<float> out, int channel, FFTWindow window) {
    if (!Spectrum::IsValidSize(out.size())) {
        Debug::LogWarning("AudioListener: the spectrum needs a power of two from 64 to 8192 entries");
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    backend_->GetSpectrumData(out, channel, window);
}

void AudioSystem::Advance() {
    // Real time, uncapped: the device keeps playing through a long frame.
    const double now = Time::realtimeSinceStartup;
    const double dt = std::max(0.0, now - lastRealTime_);
    // Updated before the early return, so a quiet stretch is not charged to the next voice.
    lastRealTime_ = now;
    if (voices_.empty()) return;

    std::vector<std::function<void()>> finished;
    for (auto it = voices_.begin(); it != voices_.end();) {
        const VoiceId id = it->first;
        Voice& v = it->second;
        if (v.state == VoiceState::Waiting) {
            v.delayLeft -= dt;
            if (v.delayLeft <= kTimeEpsilon) BeginPlaying(id, v);
            ++it;
            continue;
        }
        if (v.state != VoiceState::Playing) {
            ++it;
            continue;
        }
        // Position counts clip seconds: at pitch 2, half a real second moves it by 1, so a
        // 3-second clip ends after 1.5 real seconds.
        v.position += dt * v.start.pitch;
        if (v.position + kTimeEpsilon < v.length) {
            ++it;
            continue;
        }
        if (v.start.loop) {
            // Keeps the overshoot: a 2-second loop at 2.25 goes on from 0.25, however many rounds
            // a long frame covered.
            v.position = std::fmod(v.position, v.length);
            // A position within the epsilon below the end has passed the test above, but fmod
            // leaves it there: 1.9999995 of 2 stays as it is. It counts as the start, or the next
            // frame would take it for another end.
            if (v.length - v.position <= kTimeEpsilon) v.position = 0;
            ++it;
            continue;
        }
        if (v.onFinished) finished.push_back(std::move(v.onFinished));
        // The iterator moves on before Forget extracts its old node; v must not be used after
        // this, but id is a copy.
        Forget(it++);
        backend_->Stop(id, VoiceEnd::Finished);
    }
    // Completion actions may start new sounds: run them once the voices are settled.
    for (auto& fn : finished) fn();
}

}  // namespace engine

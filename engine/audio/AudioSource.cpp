/*
 * Puts the sound of one scene object onto AudioSystem voices. Starting a sound checks that the
 * component is enabled, packs the current settings into a VoiceStart and keeps the returned id:
 * one for the main clip, a list for the one-shots. Later changes go to AudioSystem by id. An id
 * may outlive its voice, which does no harm because AudioSystem ignores ids it no longer holds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// During teardown the audio service may already be gone; never make a new one then.
AudioSystem* System() { return Engine::HasCurrent() ? Engine::Current().FindService<AudioSystem>() : nullptr; }
// NaN passes straight through std::clamp, so non-finite input is turned into silence first; even
// positive infinity gives 0, not 1.
float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Only the main voice is stopped; one-shots hold their own clips and play on.
    if (auto* s = System(); s && voice_) s->Stop(voice_);
    voice_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Volume01(volume);
    auto* s = System();
    if (!s) return;
    if (voice_) s->SetGain(voice_, {volume_, 1.0f});
    // Each one-shot keeps its own scale: with volume 0.5, a one-shot of scale 0.5 is set to 0.25.
    for (const auto& o : oneShots_) s->SetGain(o.id, {volume_ * o.volumeScale, 1.0f});
}

void AudioSource::SetPitch(float pitch) { pitch_ = AudioSystem::ClampPitch(pitch); }

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (auto* s = System(); s && voice_) s->SetLoop(voice_, loop);
}

// Pitch is copied here, which is why a later SetPitch reaches only voices started after it.
VoiceStart AudioSource::MakeStart(std::shared_ptr<AudioClip> clip, float volume, float delay, bool loop) const {
    VoiceStart v;
    v.clip = std::move(clip);
    v.player = AudioPlayerKind::Source;
    v.sourceName = gameObject().name;
    v.gain = {volume, 1.0f};
    v.pitch = pitch_;
    v.loop = loop;
    v.delay = delay;
    return v;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delaySeconds) {
    auto& s = AudioSystem::Get();
    // Stopping comes before the checks, so a Play that is refused still ends the old voice.
    if (voice_) s.Stop(voice_);
    voice_ = 0;
    if (!clip_ || !CanPlay()) return;
    voice_ = s.Start(MakeStart(clip_, volume_, delaySeconds, loop_));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    PruneOneShots();
    // No upper limit here: scale 2 at volume 0.4 gives a rate of 0.8, and VoiceGain::volume()
    // clips whatever exceeds 1.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    if (VoiceId id = AudioSystem::Get().Start(MakeStart(std::move(clip), volume_ * scale, 0, false)))
        oneShots_.push_back({id, scale});
}

bool AudioSource::CanPlay() const {
    // Nothing would stop a voice of a source that is off, so it never starts one.
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("AudioSource on \"" + gameObject().name + "\" is disabled or inactive; it cannot play");
    return false;
}

void AudioSource::Pause() {
    auto* s = System();
    if (!s) return;
    if (voice_) s->Pause(voice_);
    for (const auto& o : oneShots_) s->Pause(o.id);
}

void AudioSource::UnPause() {
    auto* s = System();
    if (!s) return;
    if (voice_) s->Resume(voice_);
    for (const auto& o : oneShots_) s->Resume(o.id);
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::StopAll() {
    if (auto* s = System()) {
        if (voice_) s->Stop(voice_);
        for (const auto& o : oneShots_) s->Stop(o.id);
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::PruneOneShots() {
    auto* s = System();
    // With no audio system left, every id is stale and the whole list goes.
    std::erase_if(oneShots_, [s](const OneShot& o) { return !s || !s->IsActive(o.id); });
}

bool AudioSource::isPlaying() const {
    auto* s = System();
    if (!s) return false;
    if (voice_ && s->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [s](const OneShot& o) { return s->IsPlaying(o.id); });
}

float AudioSource::time() const {
    auto* s = System();
    return s && voice_ ? static_cast<float>(s->Position(voice_)) : 0.0f;
}

void AudioSource::OnDisable() { StopAll(); }
void AudioSource::OnDestroy() { StopAll(); }

}  // namespace engine

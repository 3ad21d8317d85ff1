/*
 * Plays sound effects as voices of the AudioSystem and remembers the id and requested rate of each
 * one it started. That list decides which voices the player may stop, pause or change, and lets a
 * new base volume be applied to effects already in play. Voices end in the AudioSystem without the
 * list being told, so Prune drops the dead ids before an effect is added or the volume changes.
 */
#include "engine/audio/EffectPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

EffectPlayer& EffectPlayer::Get() { return Engine::Current().Service<EffectPlayer>(); }

EffectPlayer::EffectPlayer() {
    AudioSystem::Get();  // made first, so it outlives the players
    effects_.reserve(kEffectRoom);  // more than ever sound at once: a sound in play never grows the list
}
EffectPlayer::~EffectPlayer() = default;

VoiceId EffectPlayer::Play(std::string_view resourcePath, float volumeRate, float delay, float pitch, bool isLoop,
                           std::function<void()> onComplete) {
    return Play(AudioClip::Load(resourcePath), volumeRate, delay, pitch, isLoop, std::move(onComplete));
}

VoiceId EffectPlayer::Play(std::shared_ptr<AudioClip> clip, float volumeRate, float delay, float pitch, bool isLoop,
                           std::function<void()> onComplete) {
    if (!clip) {
        Debug::LogWarning("EffectPlayer: no clip to play");
        return 0;
    }
    Prune();
    // A rate above 1 is kept, because clipping is done on the product: rate 2 at base volume 0.4
    // is heard at 0.8. A rate that is not finite becomes silence.
    const float rate = std::isfinite(volumeRate) ? std::max(0.0f, volumeRate) : 0.0f;
    VoiceStart start;
    start.clip = std::move(clip);
    start.player = AudioPlayerKind::Effects;
    start.gain = {rate, baseVolume_};
    start.pitch = pitch;
    start.loop = isLoop;
    start.delay = delay;
    const VoiceId id = AudioSystem::Get().Start(std::move(start), std::move(onComplete));
    // The rate is stored without the base volume, so SetBaseVolume can work out the gain afresh.
    if (id) effects_.push_back({id, rate});
    return id;
}

void EffectPlayer::Prune() {
    auto& system = AudioSystem::Get();
    // IsActive holds for paused voices too, so they stay in the list and can be resumed.
    std::erase_if(effects_, [&](const Effect& e) { return !system.IsActive(e.id); });
}

void EffectPlayer::Prepare(std::string_view resourcePath) { AudioSystem::Get().Prepare(AudioClip::Load(resourcePath)); }

void EffectPlayer::Stop(VoiceId effect) {
    auto it = std::find_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.id == effect; });
    if (it == effects_.end()) return;  // not ours: leave other players' voices alone
    AudioSystem::Get().Stop(effect);
    effects_.erase(it);
}

void EffectPlayer::Stop() {
    auto& system = AudioSystem::Get();
    // An id whose voice has already ended does nothing in AudioSystem::Stop, so no Prune is needed
    // first.
    for (const auto& e : effects_) system.Stop(e.id);
    effects_.clear();
}

void EffectPlayer::Pause() {
    auto& system = AudioSystem::Get();
    for (const auto& e : effects_) system.Pause(e.id);
}

void EffectPlayer::Resume() {
    auto& system = AudioSystem::Get();
    for (const auto& e : effects_) system.Resume(e.id);
}

void EffectPlayer::SetBaseVolume(float volume) {
    // std::clamp does not catch NaN, so a volume that is not finite is turned into 0 first.
    baseVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Prune();
    auto& system = AudioSystem::Get();
    for (const auto& e : effects_) system.SetGain(e.id, {e.volumeRate, baseVolume_});
}

bool EffectPlayer::IsPlaying(VoiceId effect) const {
    // An id this player did not start gives false, even while another player's voice sounds under
    // it.
    if (std::none_of(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.id == effect; })) return false;
    return AudioSystem::Get().IsPlaying(effect);
}

// Paused effects and ids of ended voices both fail IsPlaying, so the count is right without
// pruning the list.
size_t EffectPlayer::playingCount() const {
    auto& system = AudioSystem::Get();
    return static_cast<size_t>(
        std::count_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return system.IsPlaying(e.id); }));
}

}  // namespace engine
